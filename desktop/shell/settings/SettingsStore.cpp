/*
 * Reads and writes named numbers and texts in the program's QSettings store under one organization
 * and program name. The static readers and writers each open their own short-lived handle, while
 * Writer holds a single handle across several writes so that Commit can flush them and report the
 * store's status.
 */
#include "SettingsStore.h"

#include <QSettings>

#include <limits>

namespace quorvix {
namespace {

const QString kOrganization = QStringLiteral("Zelvoran");
const QString kProgram = QStringLiteral("Quorvix");

QSettings Store()
{
    return QSettings(kOrganization, kProgram);
}

}  // namespace

int32_t CSettingsStore::ReadInt(const QString& name, int32_t defaultValue, bool* pRead)
{
    if (pRead) *pRead = false;
    const QVariant v = Store().value(name);
    if (!v.isValid()) return defaultValue;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    // A stored DWORD comes back as 0 to 0xFFFFFFFF or as a signed number.
    if (!ok || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<uint32_t>::max()) return defaultValue;
    if (pRead) *pRead = true;
    return static_cast<int32_t>(static_cast<uint32_t>(n));
}

QString CSettingsStore::ReadString(const QString& name, const QString& defaultValue, int maxLength, bool* pRead)
{
    if (pRead) *pRead = false;
    const QVariant v = Store().value(name);
    if (!v.isValid()) return defaultValue;
    QString text;
    // An unquoted "Arial,-13,400,0" in an ini store reads back as four strings, which are joined
    // here into the original text.
    if (v.typeId() == QMetaType::QStringList)
        text = v.toStringList().join(QLatin1Char(','));
    else if (v.canConvert<QString>())
        text = v.toString();
    else
        return defaultValue;
    // pRead stays false on this path, so a caller can tell a too-long value from one that was
    // read.
    if (text.size() > maxLength) return defaultValue;
    if (pRead) *pRead = true;
    return text;
}

void CSettingsStore::WriteInt(const QString& name, int32_t value)
{
    Store().setValue(name, static_cast<qlonglong>(value));
}

void CSettingsStore::WriteString(const QString& name, const QString& value)
{
    Store().setValue(name, value);
}

CSettingsStore::Writer::Writer() : m_store(std::make_unique<QSettings>(kOrganization, kProgram)) {}

CSettingsStore::Writer::~Writer() = default;

void CSettingsStore::Writer::WriteInt(const QString& name, int32_t value)
{
    m_store->setValue(name, static_cast<qlonglong>(value));
}

void CSettingsStore::Writer::WriteString(const QString& name, const QString& value)
{
    m_store->setValue(name, value);
}

bool CSettingsStore::Writer::Commit()
{
    m_store->sync();
    return m_store->status() == QSettings::NoError;
}

}  // namespace quorvix
