#include "autofill/window/frmAutoSubmit.h"

#include "autofill/AutoSubmitChoices.h"
#include "autofill/AutoSubmitRows.h"
#include "platform/CachedScrollBar.h"
#include "platform/Failure.h"
#include "platform/Messages.h"
#include "platform/PlainText.h"
#include "platform/Twips.h"
#include "platform/WindowBackground.h"
#include "store/Class1.h"
#include "store/DirectoryNames.h"
#include "store/Shared.h"
#include "store/StoredQuery.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

namespace {

QLabel* hint(QWidget* parent, const QString& text, int top)
{
    auto* label = Twips::place(new QLabel(text, parent), 435, top, 8415, 375);
    label->setFont(QFont(QStringLiteral("MS Sans Serif"), 10));
    return label;
}

} // namespace

frmAutoSubmit::frmAutoSubmit(Store::ArticleId articleId, Run run, QWidget* parent)
    : PopupDialog(parent)
    , m_articleId(articleId)
    , m_run(std::move(run))
{
    setFixedSize(Twips::toPixels(9390), Twips::toPixels(8325));
    setTitleStrip(QStringLiteral("Auto Submit"));
    // The list's white ground is painted by the dialog (paintEvent): a palette of the frame's
    // own would give every row's controls a palette of their own too, and the style, which
    // keeps the pictures of controls drawn with the same palette, would draw each afresh.
    sFrame1 = Twips::place(new QFrame(this), "sFrame1", 450, 1320, 8355, 5045);
    VScroll1 = Twips::place(new CachedScrollBar(Qt::Vertical, sFrame1), "VScroll1", 8000, 100, 255, 4940);
    // The scroll bar draws its groove in the window colour: white, as the ground.
    QPalette white = VScroll1->palette();
    white.setColor(QPalette::Window, Qt::white);
    VScroll1->setPalette(white);
    imgFav = Twips::place(new PictureButton(this), "imgFav", 405, 670, 2385, 480);
    imgDone = Twips::place(new PictureButton(this), "imgDone", 4185, 7760, 1020, 480);
    imgDone->setToolTip(QStringLiteral("Done"));
    imgClose = Twips::place(new PictureButton(this), "imgClose", 8890, 80, 345, 375);
    hint(this, QStringLiteral("1. Directories that take automatic submission are shown here."), 6600);
    hint(this, QStringLiteral("2. Select the directories you want to auto submit to."), 6960);
    hint(this, QStringLiteral("3. Choose the appropriate article category corresponding to each directory."), 7320);

    m_rollovers.add(imgClose, QStringLiteral("close_normal_popup.bmp"), QStringLiteral("close_rollover_popup.bmp"));
    m_rollovers.add(imgDone, QStringLiteral("btn_done.bmp"), QStringLiteral("btn_done_r.bmp"));
    m_rollovers.add(imgFav, QStringLiteral("btn_submit_fav.bmp"), QStringLiteral("btn_submit_fav_r.bmp"));
    m_rollovers.restoreAll();
    for (PictureButton* button : { imgClose, imgDone, imgFav })
        connect(button, &PictureButton::mouseMoved, this, [this, button] { m_rollovers.light(button); });
    WindowBackground::dragging(this, m_rollovers);

    connect(imgFav, &PictureButton::clicked, this, &frmAutoSubmit::imgFav_Click);
    connect(imgDone, &PictureButton::clicked, this, &frmAutoSubmit::imgDone_Click);
    connect(imgClose, &PictureButton::clicked, this, &QDialog::reject);
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmAutoSubmit::ScrollPanelControls);

    Form_Load();
}

void frmAutoSubmit::paintEvent(QPaintEvent* event)
{
    PopupDialog::paintEvent(event);
    QPainter(this).fillRect(sFrame1->geometry(), Qt::white);
}

void frmAutoSubmit::Form_Load()
{
    // One connection for the whole list, and one statement for the categories of all its
    // directories; categories or addresses that cannot be read leave the rows without them.
    QHash<Store::DirectoryId, QList<Store::CategoryName>> categories;
    QHash<Store::DirectoryId, QString> addresses;
    continueAfterFailure([&] {
        Store::LocalBatch batch;
        colAutoDir.append(Store::objShared().GetAutoDir(false));
        QList<Store::DirectoryId> ids;
        for (const Store::IdName& directory : std::as_const(colAutoDir))
            ids.append(directory.id);
        continueAfterFailure([&] { categories = Store::objShared().GetCatNames(ids); });
        continueAfterFailure([&] { addresses = Store::objShared().GetDirAddresses(ids); });
    });
    const QStringList names = Store::DirectoryNames::shown(colAutoDir, addresses);
    for (int k = 1; k <= colAutoDir.size(); ++k) {
        QStringList categoryNames;
        for (const Store::CategoryName& category : categories.value(colAutoDir[k - 1].id))
            categoryNames.append(category.name);
        addRow(k, names[k - 1], addresses.value(colAutoDir[k - 1].id), categoryNames);
    }
    SetupScrollPanel();
}

void frmAutoSubmit::addRow(int row, const QString& name, const QString& address, const QStringList& categories)
{
    const int top = Autofill::AutoSubmitRows::rowTop(row);
    auto* box = Twips::place(new QCheckBox(sFrame1), 250, top, 230, 195);
    box->setAccessibleName(name);
    auto* label = Twips::place(new QLabel(sFrame1), 720, top, 3735, 255);
    label->setTextFormat(Qt::PlainText); // the name comes from the catalogue
    // A name too long for its row keeps the size of the other texts: its end gives way to "…",
    // and the whole name is in its tooltip, with the directory's address.
    const QString shown = label->fontMetrics().elidedText(name, Qt::ElideRight, label->contentsRect().width());
    label->setText(shown);
    QStringList tip;
    if (shown != name)
        tip.append(name);
    if (!address.isEmpty())
        tip.append(address);
    if (!tip.isEmpty())
        label->setToolTip(plainToolTip(tip.join(QLatin1Char('\n'))));
    auto* list = Twips::place(new QComboBox(sFrame1), 4560, top, 3035, 315);
    list->addItems(categories); // shows the first category; none: an empty box
    CheckBox0.append(box);
    Label0.append(label);
    Combo0.append(list);
}

void frmAutoSubmit::SetupScrollPanel()
{
    const int maximum = Autofill::AutoSubmitRows::scrollMaximum(int(CheckBox0.size()));
    VScroll1->setVisible(maximum >= 0);
    if (maximum < 0)
        return;
    const QSignalBlocker settingScroll(VScroll1);
    VScroll1->setRange(0, maximum);
    VScroll1->setValue(0);
}

void frmAutoSubmit::ScrollPanelControls(int value)
{
    for (int k = 1; k <= CheckBox0.size(); ++k) {
        const int top = Twips::toPixels(Autofill::AutoSubmitRows::scrolledTop(k, value));
        for (QWidget* control : { static_cast<QWidget*>(CheckBox0[k - 1]), static_cast<QWidget*>(Label0[k - 1]),
                 static_cast<QWidget*>(Combo0[k - 1]) })
            control->move(control->x(), top);
    }
}

void frmAutoSubmit::imgFav_Click()
{
    Class1 record;
    for (int k = 0; k < CheckBox0.size(); ++k)
        CheckBox0[k]->setChecked(record.GetFav(colAutoDir[k].id));
}

void frmAutoSubmit::imgDone_Click()
{
    QList<Store::IdName> directories;
    QList<Store::CategoryChoice> choices;
    for (int k = 0; k < CheckBox0.size(); ++k) {
        if (!CheckBox0[k]->isChecked())
            continue;
        directories.append(colAutoDir[k]);
        choices.append({ colAutoDir[k].id, Combo0[k]->currentText() });
    }
    if (directories.isEmpty()) {
        Messages::showOk(QStringLiteral("Please select an article directory for auto submission."));
        return;
    }
    // The choices hold for this run's article only.
    Autofill::AutoSubmitChoices& kept = Autofill::autoSubmitChoices();
    kept.categories = choices;
    kept.articleId = m_articleId;
    const QPointer<frmAutoSubmit> alive(this);
    QList<Autofill::AutoSubmitResult> results;
    continueAfterFailure([&] { results = m_run(directories, [this] { hide(); }); });
    if (alive)
        accept();
    if (!results.isEmpty())
        Messages::showEntries(Autofill::AutoSubmitSummary(results));
}
