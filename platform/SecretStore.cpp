#include "platform/SecretStore.h"

#include "platform/FolderIdentity.h"
#include "platform/OutsideText.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/Wait.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QMap>

#include <algorithm>

namespace SecretStore {

namespace {

    // A secret as the service passes it. The session is a "plain" one: the secret travels
    // unencrypted over the user's own session bus, whose other clients may ask the service for
    // it anyway.
    struct WireSecret {
        QDBusObjectPath session;
        QByteArray parameters;
        QByteArray value;
        QString contentType;
    };

} // namespace

} // namespace SecretStore

Q_DECLARE_METATYPE(SecretStore::WireSecret)

namespace SecretStore {

namespace {

    using Attributes = QMap<QString, QString>;

    QDBusArgument& operator<<(QDBusArgument& argument, const WireSecret& secret)
    {
        argument.beginStructure();
        argument << secret.session << secret.parameters << secret.value << secret.contentType;
        argument.endStructure();
        return argument;
    }

    const QDBusArgument& operator>>(const QDBusArgument& argument, WireSecret& secret)
    {
        argument.beginStructure();
        argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
        argument.endStructure();
        return argument;
    }

    const QString serviceName = QStringLiteral("org.freedesktop.secrets");
    const QString servicePath = QStringLiteral("/org/freedesktop/secrets");
    const QString serviceInterface = QStringLiteral("org.freedesktop.Secret.Service");
    const QString itemInterface = QStringLiteral("org.freedesktop.Secret.Item");
    const QString collectionInterface = QStringLiteral("org.freedesktop.Secret.Collection");
    const QString noPath = QStringLiteral("/");
    const QString connectionName = QStringLiteral("velloric-keyring");
    const QString schemaAttribute = QStringLiteral("xdg:schema");
    const QString folderAttribute = QStringLiteral("folder");

    // Why the service could not do what it was asked: an error it answered with, no answer in
    // time, no service at all, or an answer that cannot be read.
    struct Refusal {
        QString name;
        QString text;
    };

    const QString unanswered = QStringLiteral("unanswered");
    // No session bus, for the reason in the refusal's text: nothing the keyring could change.
    const QString unknownBus = QStringLiteral("unknown bus");
    // Where that reason is kept, so that the runs the program starts inherit it.
    const char* const unknownBusVariable = "VELLORIC_SESSION_BUS_UNKNOWN";
    const QString isLocked = QStringLiteral("org.freedesktop.Secret.Error.IsLocked");
    // A read held up by a locked keyring, named in the refusal's text.
    const QString lockedKeyring = QStringLiteral("locked keyring");

    QString lockedText()
    {
        return QStringLiteral("the desktop's keyring is locked: unlock it (in the desktop's password manager) "
                              "and try again");
    }

    // A save that must wait for a locked keyring, named in the refusal's text: the one new
    // entries go to, or one that holds the entry the save would replace.
    const QString mustWait = QStringLiteral("must wait");

    // No keyring answered: none runs, it hangs, or there is no session to reach it by.
    bool isUnanswered(const Refusal& refusal)
    {
        return refusal.name == unanswered || refusal.name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
            || refusal.name == QLatin1String("org.freedesktop.DBus.Error.NoServer");
    }

    // What went wrong, for the sentence of the operation that failed.
    QString refusalText(const Refusal& refusal)
    {
        if (refusal.name == isLocked || refusal.name == lockedKeyring)
            return lockedText();
        if (refusal.name == mustWait)
            return QStringLiteral("the keyring \"%1\" is locked, and the password can be saved once it is unlocked "
                                  "(in the desktop's password manager)")
                .arg(refusal.text);
        if (isUnanswered(refusal))
            return QStringLiteral("no desktop keyring (Secret Service) answered. Start the keyring of your desktop "
                                  "and try again. (%1)")
                .arg(refusal.text);
        return refusal.text;
    }

    // What kept a secret from being read, in the words of a report: a locked keyring by the
    // name the password manager shows, and the advice to start or unlock the keyring only for
    // one that did not answer.
    QString causeText(const Refusal& refusal)
    {
        if (refusal.name == lockedKeyring)
            return QStringLiteral("the keyring \"%1\" is locked (unlock it in the desktop's password manager)")
                .arg(refusal.text);
        if (refusal.name == isLocked)
            return QStringLiteral("the desktop's keyring is locked (unlock it in the desktop's password manager)");
        if (isUnanswered(refusal))
            return (refusal.name == unanswered ? refusal.text : QStringLiteral("no desktop keyring answered"))
                + QStringLiteral(" (start or unlock the desktop's keyring)");
        return withoutFullStop(refusal.text);
    }

    Unavailable notKept(const Refusal& refusal)
    {
        return Unavailable(QStringLiteral("The password could not be kept: %1.").arg(refusalText(refusal)));
    }

    Unavailable notRead(const Refusal& refusal)
    {
        return Unavailable(
            QStringLiteral("The stored password could not be read: %1.").arg(refusalText(refusal)), causeText(refusal));
    }

    void registerTypes()
    {
        static const bool registered = [] {
            qDBusRegisterMetaType<WireSecret>();
            qDBusRegisterMetaType<Attributes>();
            return true;
        }();
        Q_UNUSED(registered);
    }

    QDBusConnection bus()
    {
        registerTypes();
        QDBusConnection connection = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
        if (!connection.isConnected()) {
            QDBusConnection::disconnectFromBus(connectionName); // the next call tries again
            const QString why = qEnvironmentVariable(unknownBusVariable);
            if (!why.isEmpty())
                throw Refusal { unknownBus, why };
            throw Refusal { unanswered, QStringLiteral("there is no D-Bus session") };
        }
        return connection;
    }

    // One call to the service, waited for on a local event loop. A keyring that does not
    // answer in time fails, so no caller hangs on it; so does an answer of another shape than
    // `signature`, which would otherwise read as nothing (an empty password, no entry).
    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
        const QVariantList& arguments, const QString& signature)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(serviceName, path, interface, method);
        message.setArguments(arguments);
        const int timeoutMs = Settings::waitMs(Settings::Key::KeyringWaitSeconds);
        QDBusPendingCallWatcher watcher(bus().asyncCall(message, timeoutMs));
        bool finished = false;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &watcher, [&finished] { finished = true; });
        waitWhile([&] { return !finished && !watcher.isFinished(); }, timeoutMs + 1000);
        const QDBusMessage reply = watcher.reply();
        const bool answered = finished || watcher.isFinished();
        if (!answered || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")
            || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
            throw Refusal { unanswered,
                QStringLiteral("the keyring did not answer within %1 seconds").arg(timeoutMs / 1000) };
        // The service's own words go into the program's sentences and logs.
        if (reply.type() == QDBusMessage::ErrorMessage)
            throw Refusal { reply.errorName(), outsideText(reply.errorMessage()) };
        if (reply.signature() != signature)
            throw Refusal { QStringLiteral("malformed"),
                QStringLiteral("the keyring answered %1 in a form that cannot be read (\"%2\", not \"%3\")")
                    .arg(method, reply.signature(), signature) };
        return reply;
    }

    QDBusObjectPath openedSession; // the session of this connection; empty until one is opened

    QDBusObjectPath session()
    {
        if (openedSession.path().isEmpty()) {
            const QDBusMessage reply = call(servicePath, serviceInterface, QStringLiteral("OpenSession"),
                { QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString())) }, QStringLiteral("vo"));
            openedSession = reply.arguments().value(1).value<QDBusObjectPath>();
        }
        return openedSession;
    }

    // Runs `work` in the open session. A keyring that restarted knows the session no more: a
    // new one is opened, once.
    template <typename Work> QDBusMessage inSession(const Work& work)
    {
        try {
            return work(session());
        } catch (const Refusal& refusal) {
            if (refusal.name != QLatin1String("org.freedesktop.Secret.Error.NoSession")
                && refusal.name != QLatin1String("org.freedesktop.DBus.Error.UnknownObject"))
                throw;
            openedSession = QDBusObjectPath();
            return work(session());
        }
    }

    // The attributes of this program folder's entry under `key`.
    Attributes ownAttributes(const QString& key)
    {
        try {
            return { { schemaAttribute, QStringLiteral("org.velloric.Password") }, { QStringLiteral("key"), key },
                { folderAttribute, FolderIdentity::id() } };
        } catch (const Failure& failure) {
            throw Refusal { QStringLiteral("folder"), failure.text() };
        }
    }

    struct Found {
        QList<QDBusObjectPath> unlocked;
        QList<QDBusObjectPath> locked;
    };

    Found search(const Attributes& attributes)
    {
        const QDBusMessage reply = call(servicePath, serviceInterface, QStringLiteral("SearchItems"),
            { QVariant::fromValue(attributes) }, QStringLiteral("aoao"));
        return { qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().value(0)),
            qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().value(1)) };
    }

    // A property of the object at `path`, as the service holds it.
    QVariant propertyOf(const QString& path, const QString& interface, const QString& name)
    {
        const QDBusMessage reply = call(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
            { interface, name }, QStringLiteral("v"));
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    Refusal unreadable(const QString& what)
    {
        return { QStringLiteral("malformed"),
            QStringLiteral("the keyring gave %1 in a form that cannot be read").arg(what) };
    }

    Attributes attributesOf(const QDBusObjectPath& item)
    {
        const QVariant held = propertyOf(item.path(), itemInterface, QStringLiteral("Attributes"));
        if (held.metaType() != QMetaType::fromType<QDBusArgument>()
            || held.value<QDBusArgument>().currentSignature() != QLatin1String("a{ss}"))
            throw unreadable(QStringLiteral("an entry's attributes"));
        return qdbus_cast<Attributes>(held);
    }

    // This folder's entries under `key`, found by their own attributes without the schema: a
    // keyring that came up locked matches no schema in a collection it has not unlocked since,
    // yet lists what that collection holds under the other attributes as locked. An open entry
    // is ours when its schema is ours too; a locked one need not show its attributes, and
    // counts as ours.
    Found ownEntries(const QString& key)
    {
        Attributes attributes = ownAttributes(key);
        const QString schema = attributes.take(schemaAttribute);
        Found found = search(attributes);
        found.unlocked.removeIf(
            [&schema](const QDBusObjectPath& item) { return attributesOf(item).value(schemaAttribute) != schema; });
        return found;
    }

    // The collection that holds `item`.
    QDBusObjectPath collectionOf(const QDBusObjectPath& item)
    {
        const QString path = item.path();
        return QDBusObjectPath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    }

    // The name the password manager shows `collection` by, as the program's sentences name it.
    QString collectionLabel(const QDBusObjectPath& collection)
    {
        const QVariant label = propertyOf(collection.path(), collectionInterface, QStringLiteral("Label"));
        if (label.metaType() != QMetaType::fromType<QString>())
            throw unreadable(QStringLiteral("a keyring's name"));
        return outsideText(label.toString());
    }

    // The refusal of a save that must wait for `collection`.
    Refusal mustWaitFor(const QDBusObjectPath& collection)
    {
        return { mustWait, collectionLabel(collection) };
    }

    // The refusal of a read that the locked `collection` holds up.
    Refusal lockedIn(const QDBusObjectPath& collection)
    {
        return { lockedKeyring, collectionLabel(collection) };
    }

    bool isLockedCollection(const QDBusObjectPath& collection)
    {
        const QVariant locked = propertyOf(collection.path(), collectionInterface, QStringLiteral("Locked"));
        if (locked.metaType() != QMetaType::fromType<bool>())
            throw unreadable(QStringLiteral("whether a collection is locked"));
        return locked.toBool();
    }

    // The collections the service holds, locked or not.
    QList<QDBusObjectPath> collections()
    {
        const QVariant held = propertyOf(servicePath, serviceInterface, QStringLiteral("Collections"));
        if (held.metaType() != QMetaType::fromType<QDBusArgument>()
            || held.value<QDBusArgument>().currentSignature() != QLatin1String("ao"))
            throw unreadable(QStringLiteral("its collections"));
        return qdbus_cast<QList<QDBusObjectPath>>(held);
    }

    // The collection the default alias names; "/" when there is none.
    QDBusObjectPath defaultAlias()
    {
        const QDBusMessage reply = call(servicePath, serviceInterface, QStringLiteral("ReadAlias"),
            { QStringLiteral("default") }, QStringLiteral("o"));
        const QDBusObjectPath collection = reply.arguments().value(0).value<QDBusObjectPath>();
        return collection.path().isEmpty() ? QDBusObjectPath(noPath) : collection;
    }

    // A collection that may keep the entries of this program where a search cannot see them;
    // none when there is none. A keyring that comes up locked (at a log-on that does not unlock
    // it, or started on demand) matches no entry by its schema until it is unlocked, and another
    // keyring service may show none of what a locked collection holds. The entries may lie in
    // any collection: the default one, or one that was the default when they were kept. An
    // empty answer proves nothing to a read while any of them is locked.
    std::optional<QDBusObjectPath> hidingCollection()
    {
        const QList<QDBusObjectPath> all = collections();
        const auto locked = std::find_if(all.cbegin(), all.cend(), isLockedCollection);
        return locked == all.cend() ? std::nullopt : std::optional(*locked);
    }

    // The entries kept under `key` before entries named their program folder: ours without a
    // folder id (another folder's have one, and are none of this folder's business), and those
    // of the keychain library the programs used before, known by all it wrote (another
    // program's entry that merely shares a name or two is not ours). Locked ones cannot be told
    // apart: they count as locked.
    Found formerEntries(const QString& key)
    {
        Found found
            = search({ { schemaAttribute, QStringLiteral("org.velloric.Password") }, { QStringLiteral("key"), key } });
        found.unlocked.removeIf(
            [](const QDBusObjectPath& item) { return attributesOf(item).contains(folderAttribute); });
        const Found keychain = search({ { schemaAttribute, QStringLiteral("org.qt.keychain") },
            { QStringLiteral("user"), key }, { QStringLiteral("server"), QStringLiteral("Velloric") },
            { QStringLiteral("type"), QStringLiteral("plaintext") } });
        found.unlocked += keychain.unlocked;
        found.locked += keychain.locked;
        return found;
    }

    WireSecret wireSecretOf(const QDBusObjectPath& item)
    {
        const QDBusMessage answer = inSession([&](const QDBusObjectPath& session) {
            return call(item.path(), itemInterface, QStringLiteral("GetSecret"), { QVariant::fromValue(session) },
                QStringLiteral("(oayays)"));
        });
        return qdbus_cast<WireSecret>(answer.arguments().value(0));
    }

    Secret secretOf(const QDBusObjectPath& item)
    {
        return { QString::fromUtf8(wireSecretOf(item).value), attributesOf(item).value(QStringLiteral("origin")) };
    }

    // When the entry was last written, in seconds.
    qulonglong modifiedOf(const QDBusObjectPath& item)
    {
        const QVariant modified = propertyOf(item.path(), itemInterface, QStringLiteral("Modified"));
        if (modified.metaType() != QMetaType::fromType<qulonglong>())
            throw unreadable(QStringLiteral("when an entry was written"));
        return modified.toULongLong();
    }

    // The secret of the unlocked entry written last, so that two under one key (one kept
    // while another keyring service hid the other) read as the user last left them; none when
    // nothing is found.
    std::optional<Secret> newestOf(const Found& found)
    {
        if (!found.unlocked.isEmpty())
            return secretOf(*std::max_element(found.unlocked.cbegin(), found.unlocked.cend(),
                [](const QDBusObjectPath& a, const QDBusObjectPath& b) { return modifiedOf(a) < modifiedOf(b); }));
        if (!found.locked.isEmpty())
            throw lockedIn(collectionOf(found.locked.first()));
        return std::nullopt;
    }

    // False when the service asks for a prompt first (a locked entry, or a keyring that has
    // deletions confirmed): nothing here answers one.
    bool deleteItem(const QDBusObjectPath& item)
    {
        const QDBusMessage reply = call(item.path(), itemInterface, QStringLiteral("Delete"), {}, QStringLiteral("o"));
        return reply.arguments().value(0).value<QDBusObjectPath>().path() == noPath;
    }

    // The collection new entries go to. A save waits while it is locked.
    QDBusObjectPath defaultCollection()
    {
        const QDBusObjectPath collection = defaultAlias();
        if (collection.path() == noPath)
            throw Refusal { unanswered, QStringLiteral("the keyring has no default collection") };
        if (isLockedCollection(collection))
            throw mustWaitFor(collection);
        return collection;
    }

    // This folder's entries under `key` that a save replaces. One that a locked collection
    // holds could not be replaced: the save waits for that collection.
    QList<QDBusObjectPath> ownEntriesToReplace(const QString& key)
    {
        const Found own = ownEntries(key);
        if (!own.locked.isEmpty())
            throw mustWaitFor(collectionOf(own.locked.first()));
        return own.unlocked;
    }

    // An entry whole, as it is kept again where it was.
    struct Held {
        QDBusObjectPath collection;
        QString label;
        Attributes attributes;
        WireSecret secret;
    };

    Held heldIn(const QDBusObjectPath& item)
    {
        const QString path = item.path();
        const QVariant label = propertyOf(path, itemInterface, QStringLiteral("Label"));
        if (label.metaType() != QMetaType::fromType<QString>())
            throw unreadable(QStringLiteral("an entry's label"));
        return { collectionOf(item), label.toString(), attributesOf(item), wireSecretOf(item) };
    }

    // Makes an entry in `collection`, in place of one with the same attributes. A collection
    // that asks for a prompt first (a locked one) refuses it.
    void createItem(const QDBusObjectPath& collection, const QString& label, const Attributes& attributes,
        const QByteArray& value, const QString& contentType)
    {
        const QVariantMap properties {
            { QStringLiteral("org.freedesktop.Secret.Item.Label"), label },
            { QStringLiteral("org.freedesktop.Secret.Item.Attributes"), QVariant::fromValue(attributes) },
        };
        const QDBusMessage reply = inSession([&](const QDBusObjectPath& session) {
            const WireSecret wire { session, {}, value, contentType };
            return call(collection.path(), collectionInterface, QStringLiteral("CreateItem"),
                { properties, QVariant::fromValue(wire), true }, QStringLiteral("oo"));
        });
        if (reply.arguments().value(0).value<QDBusObjectPath>().path() == noPath)
            throw Refusal { isLocked, {} };
    }

    // Keeps again, where they were, entries that were deleted; false when one could not be.
    bool putBack(const QList<Held>& deleted)
    {
        bool all = true;
        for (const Held& held : deleted) {
            try {
                createItem(held.collection, held.label, held.attributes, held.secret.value, held.secret.contentType);
            } catch (const Refusal&) {
                all = false;
            }
        }
        return all;
    }

    // The refusal, and that a password it replaced is lost unless `putBackAll`.
    Refusal withLossTold(const Refusal& refusal, bool putBackAll)
    {
        if (putBackAll)
            return refusal;
        return { QStringLiteral("lost"),
            refusalText(refusal) + QStringLiteral("; the password kept before could not be put back: enter it again") };
    }

    // What a new entry with `kept` attributes in `collection` replaces: this folder's entries
    // kept for another site or in another collection, and those kept before entries named
    // their folder.
    QList<QDBusObjectPath> replacedBy(const Entry& entry, const Attributes& kept, const QDBusObjectPath& collection)
    {
        QList<QDBusObjectPath> former = formerEntries(entry.key).unlocked;
        for (const QDBusObjectPath& item : ownEntriesToReplace(entry.key)) {
            if (attributesOf(item) != kept || collectionOf(item) != collection)
                former.append(item);
        }
        return former;
    }

    // Deletes what the new entry replaces, each held first. A keyring that will not delete one
    // (it asks to confirm) gets back those deleted before it, so no former password is left to
    // be read in place of the new one and none is lost. Returns the deleted entries.
    QList<Held> deleteReplaced(const Entry& entry, const QList<QDBusObjectPath>& replaced)
    {
        QList<Held> deleted;
        for (const QDBusObjectPath& item : replaced) {
            Held held = heldIn(item);
            if (!deleteItem(item))
                throw withLossTold(
                    Refusal { QStringLiteral("prompt"),
                        QStringLiteral("the keyring asks to confirm removing the password kept before "
                                       "for \"%1\", and nothing here can answer it. Remove that entry "
                                       "in the desktop's password manager and try again")
                            .arg(outsideText(entry.label.isEmpty() ? QStringLiteral("Velloric") : entry.label)) },
                    putBack(deleted));
            deleted.append(std::move(held));
        }
        return deleted;
    }

    // How the entry shows in the desktop's password manager: its label and its program folder,
    // so the entries of two folders can be told apart.
    QString labelOf(const Entry& entry)
    {
        return QStringLiteral("%1 in %2")
            .arg(entry.label.isEmpty() ? QStringLiteral("Velloric") : entry.label,
                QDir::toNativeSeparators(ProgramFolder::path()));
    }

} // namespace

void store(const Entry& entry, const QString& secret)
{
    try {
        const QDBusObjectPath collection = defaultCollection();
        Attributes attributes = ownAttributes(entry.key);
        if (!entry.origin.isEmpty())
            attributes.insert(QStringLiteral("origin"), entry.origin);
        // The entries replaced are deleted before the new one is made, so a keyring that will
        // not delete one changes nothing; one that then refuses the new entry gets them back.
        const QList<Held> deleted = deleteReplaced(entry, replacedBy(entry, attributes, collection));
        try {
            createItem(collection, labelOf(entry), attributes, secret.toUtf8(), QStringLiteral("text/plain"));
        } catch (const Refusal& refusal) {
            throw withLossTold(refusal, putBack(deleted));
        }
    } catch (const Refusal& refusal) {
        throw notKept(refusal);
    }
}

std::optional<Secret> read(const QString& key)
{
    try {
        // This folder's own entry first; the former ones only while it has none. Nothing found
        // means none only where the keyring could have shown it.
        const Found own = ownEntries(key);
        if (own.unlocked.isEmpty() && own.locked.isEmpty()) {
            if (const std::optional<QDBusObjectPath> hiding = hidingCollection())
                throw lockedIn(*hiding);
        }
        const std::optional<Secret> mine = newestOf(own);
        return mine ? mine : newestOf(formerEntries(key));
    } catch (const Refusal& refusal) {
        throw notRead(refusal);
    }
}

std::optional<Secret> readBeforeChange(const QString& key)
{
    try {
        defaultCollection();
        const std::optional<Secret> mine = newestOf({ ownEntriesToReplace(key), {} });
        // A former entry a locked collection holds is left as it is: the new entry is read
        // before it.
        return mine ? mine : newestOf({ formerEntries(key).unlocked, {} });
    } catch (const Refusal& refusal) {
        throw notKept(refusal);
    }
}

void setSessionBusUnknown(const QString& why)
{
    qputenv(unknownBusVariable, why.toUtf8());
}

bool remove(const QString& key)
{
    try {
        Found found = ownEntries(key);
        const Found former = formerEntries(key);
        found.unlocked += former.unlocked;
        // Nothing found is nothing to remove only where the keyring could have shown it.
        if (!found.locked.isEmpty() || !former.locked.isEmpty()
            || (found.unlocked.isEmpty() && hidingCollection().has_value()))
            return false;
        for (const QDBusObjectPath& item : std::as_const(found.unlocked)) {
            if (!deleteItem(item))
                return false;
        }
        return true;
    } catch (const Refusal&) {
        return false;
    }
}

} // namespace SecretStore
