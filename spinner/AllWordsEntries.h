#pragma once

#include "spinner/ReplacementSnapshot.h"

// A blue occurrence as `colWrdsinBlue` lists it: its text, "æ", its first position, "_" and the
// position one past its last character ("schoolæ5_11").
struct BlueItem {
    QString item; // the whole text, as listed
    QString text;
    QString key; // "5_11"
    KeyNumbers numbers;

    // Throws SpinError when the item holds no "æ" or its key is not two numbers.
    static BlueItem parse(const QString& item);
};

// What the all-words spin adds: an entry for every blue occurrence that no other covers, that
// has no entry yet and is no name of the article (an item kept from an earlier scan may be),
// with every synonym of its dictionary line as options; and the items whose entry was already
// in the store, which the clean-up must leave alone.
struct AllWordsEntries {
    QList<StoreEntry> entries;
    QStringList unwanted;
};

// `blueItems` as `colWrdsinBlue` holds them; `bufferedLines` the dictionary lines the scan kept
// (`colBuffer`, each ending with CR LF); `article` the spinner's article.
AllWordsEntries buildAllWordsEntries(const QStringList& blueItems, const QStringList& bufferedLines,
    const ReplacementSnapshot& store, const QString& article);

// The entries in the store file's own text form, values escaped, ready to stand before "</Root>".
QString allWordsEntriesText(const QList<StoreEntry>& entries);

// The store file's text with `entriesText` put before its last "</Root>", and CR LF after it.
// Throws SpinError when the text holds no "</Root>".
QString insertBeforeRootEnd(const QString& storeText, const QString& entriesText);

// Writes the entries into the store file before its last "</Root>". Throws SpinError when
// the file has none and std::runtime_error when it cannot be read or written.
void appendAllWordsEntries(const QString& storePath, const QList<StoreEntry>& entries);

// Takes the spin's entries out of the store again: the entry under each blue item's key goes,
// unless an item of `unwanted` has the same key (its entry was there before the spin).
void removeAllWordsEntries(const QString& storePath, const QStringList& blueItems, const QStringList& unwanted);
