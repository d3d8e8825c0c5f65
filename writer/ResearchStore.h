#pragma once

#include "writer/SectionWords.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// What the harvest of one research run yields.
struct Harvest {
    // Each item: the page index in decimal, "¶", one cleaned sentence; in page order.
    QStringList sentencePool;
    bool researchFound = false; // a sentence reached the pool
};

// The pages of one research run, kept as one XML file per page until the harvest. The files
// live in a private temporary folder of this run, so no other run's files are ever read and
// nothing is left behind, even when the run fails half-way.
class ResearchStore final {
public:
    ResearchStore() = default;
    ~ResearchStore();
    Q_DISABLE_COPY_MOVE(ResearchStore)

    // Writes (or overwrites) the file of page `index`. Throws when it cannot be written.
    void SaveResearchPage(const QString& metaKeywords, const QString& sentences, int index);

    // Reads the files of the indexes 1 to `lastIndex` in order into `harvest`; appends the
    // section words of `ticks`, then the meta-keyword suggestions that the pages' sentences
    // hold, to `subTopics`, and removes repeats there. Removes the files. A failure passes to
    // the caller; what was harvested before it stays in `harvest` and `subTopics`.
    void HarvestResearch(
        const QString& keyword, int lastIndex, QStringList& subTopics, const LanguageTicks& ticks, Harvest& harvest);

    // Removes the folder with its files.
    void ClearResearchTemp();

    // The folder, "" before the first page is stored; for tests.
    QString folder() const;

private:
    QString pagePath(int index) const;

    std::unique_ptr<QTemporaryDir> m_dir;
};
