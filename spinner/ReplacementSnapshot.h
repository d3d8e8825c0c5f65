#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/Failure.h"

// A failure that ends a spin or a build; its text says what was wrong.
class SpinError final : public Failure {
public:
    using Failure::Failure;
};

// One entry of the replacement store: its key ("5_9") and its values, the occurrence's own
// text first, then its options.
struct StoreEntry {
    QString key;
    QStringList values;
};

// The two numbers of a key: first and second, on either side of the "_".
struct KeyNumbers {
    int first = 0;
    int second = 0;

    // Throws SpinError when the key is not two whole numbers joined by "_".
    static KeyNumbers parse(const QString& key);
};

// The replacement store read once: the spin and the spun-article window work on this copy,
// because the store does not change while they run.
class ReplacementSnapshot final {
public:
    ReplacementSnapshot() = default;
    explicit ReplacementSnapshot(const QList<StoreEntry>& entries); // in document order
    // The store file as it is now.
    static ReplacementSnapshot read(const QString& storePath);

    // The keys in document order.
    const QStringList& keys() const { return m_keys; }
    // The values of every entry with this key, in document order (empty when there is none).
    QStringList values(const QString& key) const { return m_values.value(key); }
    // The keys ordered by their first number; keys with the same first number keep their order.
    QStringList sortedKeys() const;
    bool isEmpty() const { return m_keys.isEmpty(); }

private:
    QStringList m_keys;
    QHash<QString, QStringList> m_values;
};
