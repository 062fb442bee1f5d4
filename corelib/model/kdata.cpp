/*
 * A data object keeps text attributes and named lists, owns every list it holds, and marks itself
 * changed on edits. It emits signals when attributes or lists change. The file list stores rows of
 * key, file name and optional md5, and the file helpers search or rewrite those rows by key.
 */
#include "kdata.h"

#include "kkeys.h"
#include "klist.h"

namespace Ky {

const QString KData::NameKey = Keys::Name;
const QString KData::GuidKey = Keys::Guid;
const QString KData::FileListKey = Keys::FileList;

namespace {
const QString kFileKey = Keys::FileKey;
const QString kFileName = Keys::FileName;
const QString kMd5 = Keys::Md5;
} // namespace

KData::KData() = default;

KData::~KData()
{
    qDeleteAll(m_lists);
}

QString KData::Type()
{
    return QString();
}

KLevel KData::Level()
{
    return LEVEL_NONE;
}

bool KData::SetAttribute(const QString& key, const QString& value, bool force)
{
    // An empty key is refused with false; otherwise the result is true even when nothing changed.
    if (key.isEmpty())
        return false;
    // A missing attribute reads as a null text, which equals an empty one.
    if (m_attributes.value(key) != value) {
        m_attributes.insert(key, value);
        m_changed = true;
        Q_EMIT AttributeChanged(key);
    } else if (force) {
        Q_EMIT AttributeChanged(key);
    }
    return true;
}

bool KData::SetAttribute(const QString& key, int value, bool force)
{
    return SetAttribute(key, QString::number(value), force);
}

QString KData::GetAttribute(const QString& key) const
{
    if (key.isEmpty())
        return QString();
    return m_attributes.value(key);
}

int KData::GetAttributeToInt(const QString& key) const
{
    // A missing or non-numeric value reads as 0.
    return GetAttribute(key).toInt(nullptr, 10);
}

bool KData::HaveAttribute(const QString& key) const
{
    return m_attributes.contains(key);
}

QString KData::name() const
{
    return GetAttribute(NameKey);
}

void KData::set_name(const QString& name)
{
    // Unlike SetAttribute, a name change marks the object changed but emits no signal.
    if (name == this->name())
        return;
    m_attributes.insert(NameKey, name);
    m_changed = true;
}

QString KData::GetGuid() const
{
    return GetAttribute(GuidKey);
}

void KData::SetGuid(const QString& guid)
{
    SetAttribute(GuidKey, guid, false);
}

bool KData::HaveList(const QString& name) const
{
    return m_lists.contains(name);
}

// Takes ownership and connects the list's changes, so later row edits also mark this object
// changed.
bool KData::SetList(const QString& name, KList* list)
{
    if (name.isEmpty() || !list || m_lists.contains(name))
        return false;
    m_lists.insert(name, list);
    m_changed = true;
    connect(list, &KList::ListChanged, this, &KData::ON_ListChanged);
    return true;
}

KList* KData::GetList(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    if (KList* list = m_lists.value(name))
        return list;
    auto* list = new KList(name);
    SetList(name, list);
    return list;
}

const KList* KData::FileList() const
{
    return m_lists.value(FileListKey);
}

QStringList KData::GetFilePath(const QString& key) const
{
    QStringList names;
    if (const KList* list = FileList()) {
        for (const KList::Item* row : list->items()) {
            if (row->value(kFileKey) == key)
                names.append(row->value(kFileName));
        }
    }
    return names;
}

QString KData::GetFirstFile(const QString& key) const
{
    if (const KList* list = FileList()) {
        for (const KList::Item* row : list->items()) {
            if (row->value(kFileKey) == key)
                return row->value(kFileName);
        }
    }
    return QString();
}

void KData::SetFilePath(const QString& key, const QStringList& names, const QStringList& md5s)
{
    KList* list = GetList(FileListKey);
    // Rows are walked backwards so that each removal does not shift rows not yet visited.
    for (int row = list->count() - 1; row >= 0; --row) {
        if (list->items().at(row)->value(kFileKey) == key)
            list->RemoveItem(row);
    }
    for (int i = 0; i < names.size(); ++i) {
        KList::Item* row = list->AddItem();
        row->insert(kFileKey, key);
        row->insert(kFileName, names.at(i));
        // When md5s is shorter than names, the extra rows get no md5 column.
        if (i < md5s.size())
            row->insert(kMd5, md5s.at(i));
    }
    m_changed = true;
}

// Only the first row with the key is updated, or a row is added when none matches. An empty md5
// keeps the row's earlier md5.
void KData::SetFilePath(const QString& key, const QString& name, const QString& md5)
{
    KList* list = GetList(FileListKey);
    KList::Item* target = nullptr;
    for (KList::Item* row : list->items()) {
        if (row->value(kFileKey) == key) {
            target = row;
            break;
        }
    }
    if (!target)
        target = list->AddItem();
    target->insert(kFileKey, key);
    target->insert(kFileName, name);
    if (!md5.isEmpty())
        target->insert(kMd5, md5);
    m_changed = true;
}

void KData::ON_ListChanged(const QString& list, int index)
{
    m_changed = true;
    Q_EMIT ListChanged(list, index);
}

} // namespace Ky
