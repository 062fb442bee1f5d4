// Writing "BoxHwConfig" documents: one empty element per value, nothing between elements.

#include "kappconfig.h"
#include "khwfields.h"
#include "khwrules.h"
#include "sthwconfig.h"

#include <limits>

using namespace Ky::HwRules;

namespace {

// a * b and a + b for the written cell counts, saturated instead of overflowing on a record
// that was never corrected.
int Saturated(qint64 value)
{
    // Clamps to the int range. For example, CellScanRow 65536 times CellWidth 65536 = 2^32 is
    // written as INT_MAX instead of wrapping to 0.
    return int(qBound(qint64(std::numeric_limits<int>::min()), value,
                      qint64(std::numeric_limits<int>::max())));
}

// <tag> with the elements x, y, w and h, then </tag>.
void AppendRect(QByteArray& buffer, const char* tag, int x, int y, int w, int h)
{
    // Each coordinate becomes an empty element, as in <Card><x Value="0"/>...</Card>. The tag
    // itself is appended without escaping, and callers pass only fixed literals.
    buffer.append('<').append(tag).append('>');
    GeneratorBuf(buffer, QStringLiteral("x"), x);
    GeneratorBuf(buffer, QStringLiteral("y"), y);
    GeneratorBuf(buffer, QStringLiteral("w"), w);
    GeneratorBuf(buffer, QStringLiteral("h"), h);
    buffer.append("</").append(tag).append('>');
}

} // namespace

QString ProcXmlEscapeChar(const QString& text)
{
    QString out = text;
    // '&' is replaced first so the ampersands of the later entities are not escaped again: "<"
    // becomes "&lt;", not "&amp;lt;".
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    out.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    return out;
}

void BeginGeneratorBuf(QByteArray& buffer, unsigned char netCard)
{
    // Clears the buffer, so earlier content is lost. Version and NetCard are always the first
    // children of BoxHwConfig, and the document is closed by EndGeneratorBuf.
    buffer.clear();
    buffer.append("<?xml version=\"1.0\" encoding=\"utf-8\"?><BoxHwConfig>");
    GeneratorBuf(buffer, QStringLiteral("Version"), Ky::KAppConfig::Version());
    GeneratorBuf(buffer, QStringLiteral("NetCard"), int(netCard));
}

void GeneratorBuf(QByteArray& buffer, const QString& name, const QString& value)
{
    // Name and value are both escaped and UTF-8 encoded, and the value always goes into the Value
    // attribute. For example, Gain with a"b gives <Gain Value="a&quot;b"/>.
    buffer.append('<');
    buffer.append(ProcXmlEscapeChar(name).toUtf8());
    buffer.append(" Value=\"");
    buffer.append(ProcXmlEscapeChar(value).toUtf8());
    buffer.append("\"/>");
}

void GeneratorBuf(QByteArray& buffer, const QString& name, int value)
{
    GeneratorBuf(buffer, name, QString::number(value));
}

void GeneratorBuf(QByteArray& buffer, const QString& name, const unsigned char* data, int length)
{
    // Binary tables are written as Base64. Null data or a length of 0 or less writes an empty
    // Value.
    const QByteArray bytes = (data && length > 0)
                                 ? QByteArray(reinterpret_cast<const char*>(data), length)
                                 : QByteArray();
    GeneratorBuf(buffer, name, QString::fromLatin1(bytes.toBase64()));
}

void EndGeneratorBuf(QByteArray& buffer)
{
    buffer.append("</BoxHwConfig>");
}

void GeneratorCardInfo(QByteArray& buffer, const ST_HwConfig& config)
{
    buffer.append("<CardInfo>");
    // A CardCount outside 0..MaxCards is clamped, so a record that was never corrected writes only
    // existing entries. For example, -3 writes an empty <CardInfo></CardInfo>.
    const int count = qBound(0, config.CardCount, int(ST_HwConfig::MaxCards));
    for (int i = 0; i < count; ++i) {
        const ST_CardInfo& card = config.CardInfo[i];
        AppendRect(buffer, "Card", card.x, card.y, card.w, card.h);
    }
    buffer.append("</CardInfo>");
}

void GeneratorNetcardCtrlRect(QByteArray& buffer, const ST_HwConfig& config)
{
    buffer.append("<NetcardCtrlRect>");
    // Every entry of the fixed array is written; no count limits it.
    for (const ST_Rect& r : config.NetcardCtrlRect)
        AppendRect(buffer, "NetCard", r.x, r.y, r.w, r.h);
    buffer.append("</NetcardCtrlRect>");
}

void GeneratorModeSwitchPlan(QByteArray& buffer, const ST_HwConfig& config)
{
    const ST_ModeSwitchPlan& plan = config.ModeSwitchPlan;
    buffer.append("<ModeSwitchPlan>");
    GeneratorBuf(buffer, QStringLiteral("AutoMode"), plan.AutoMode ? 1 : 0);
    // A slot count outside 0..MaxSlots is clamped.
    const int count = qBound(0, plan.Count, int(ST_ModeSwitchPlan::MaxSlots));
    for (int i = 0; i < count; ++i) {
        const CustomMode& slot = plan.Slots[i];
        const auto utc = [](int seconds) {
            // Start and End hold seconds since local midnight and are written as the UTC time of
            // day. QTime::addSecs wraps past midnight, so 90000 seconds counts as 01:00:00 local.
            return Ky::Local2UTC(QTime(0, 0).addSecs(seconds)).toString(QStringLiteral("hh:mm:ss"));
        };
        buffer.append("<CustomMode>");
        GeneratorBuf(buffer, QStringLiteral("Checked"), slot.Checked ? 1 : 0);
        GeneratorBuf(buffer, QStringLiteral("Start"), utc(slot.Start));
        GeneratorBuf(buffer, QStringLiteral("End"), utc(slot.End));
        buffer.append("</CustomMode>");
    }
    buffer.append("</ModeSwitchPlan>");
}

void GeneratorBrightness(QByteArray& buffer, const ST_HwConfig& config)
{
    buffer.append("<Brightness>");
    // The two values share one element name, so a reader can only tell them apart by their order.
    GeneratorBuf(buffer, QStringLiteral("Brightness"), config.Brightness[0]);
    GeneratorBuf(buffer, QStringLiteral("Brightness"), config.Brightness[1]);
    buffer.append("</Brightness>");
}

void GeneratorConfig(QByteArray& buffer, ST_HwConfig& c, unsigned char netCard,
                     const QString& action, unsigned int groupFlags)
{
    // The record is non-const because writing changes it: the basic group recomputes the cell
    // counts and the lookup group repairs LookUpTabLen. Groups always appear in this order,
    // whatever order the flags were combined in.
    BeginGeneratorBuf(buffer, netCard);
    if (groupFlags & HWG_Basic) {
        // The cell counts always follow the module geometry when written.
        c.CellDataNum = Saturated(qint64(c.CellScanRow) * c.CellWidth);
        c.CellScanNum = Saturated(qint64(c.CellDataNum) + c.CellNullNum);
// Each field in the list becomes one element named after it, so every field type needs a matching
// GeneratorBuf overload.
#define KY_FIELD(name) GeneratorBuf(buffer, QStringLiteral(#name), c.name);
        KY_HW_BASIC_FIELDS(KY_FIELD)
#undef KY_FIELD
    }
    if (groupFlags & HWG_LookUpTab) {
        // A length of 0, a negative length or an over-long length is replaced by the full table
        // size, and that repaired length stays in c.
        if (!InRange(c.LookUpTabLen, 1, ST_HwConfig::LookUpTabSize))
            c.LookUpTabLen = ST_HwConfig::LookUpTabSize;
        GeneratorBuf(buffer, QStringLiteral("LookUpTab"), c.LookUpTab, c.LookUpTabLen);
    }
    // The gamma and scan tables are always written at their full TabSize bytes.
    if (groupFlags & HWG_GamaTab)
        GeneratorBuf(buffer, QStringLiteral("GamaTab"), c.GamaTab, ST_HwConfig::TabSize);
    if (groupFlags & HWG_ScanTab)
        GeneratorBuf(buffer, QStringLiteral("ScanTab"), c.ScanTab, ST_HwConfig::TabSize);
    if (groupFlags & HWG_CustomGamaTab) {
        GeneratorBuf(buffer, QStringLiteral("CustomGamaTab"), c.CustomGamaTab,
                     ST_HwConfig::TabSize);
        GeneratorBuf(buffer, QStringLiteral("UseCustomGamaTab"), c.UseCustomGamaTab);
    }
    if (groupFlags & HWG_SendCard) {
        GeneratorBuf(buffer, QStringLiteral("SendCardMode"), c.SendCardMode);
        GeneratorBuf(buffer, QStringLiteral("AsyncPriorityMode"), c.AsyncPriorityMode);
        GeneratorBuf(buffer, QStringLiteral("NetCardCtrlMode"), c.NetCardCtrlMode);
        GeneratorBuf(buffer, QStringLiteral("RgbCtrlWidth"), c.RgbCtrlWidth);
        GeneratorBuf(buffer, QStringLiteral("RgbCtrlHeight"), c.RgbCtrlHeight);
        GeneratorNetcardCtrlRect(buffer, c);
        GeneratorModeSwitchPlan(buffer, c);
        GeneratorBuf(buffer, QStringLiteral("BrightnessSetMode"), c.BrightnessSetMode);
        GeneratorBrightness(buffer, c);
        GeneratorBuf(buffer, QStringLiteral("AutoAdjust"), c.AutoAdjust);
    }
    if (groupFlags & HWG_CardInfo)
        GeneratorCardInfo(buffer, c);
    // StoreSavedDocument passes an empty action, so the send-card file carries no Action element.
    if (!action.isEmpty())
        GeneratorBuf(buffer, QStringLiteral("Action"), action);
    EndGeneratorBuf(buffer);
}
