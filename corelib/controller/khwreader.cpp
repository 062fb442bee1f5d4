// Reading "BoxHwConfig" documents into the hardware record.
//
// Every child of the root is looked up by its tag in one table that says which group bit the
// element sets and how its value is stored: into a plain integer field, or by a handler for
// tables, blocks, actions and progress messages.

#include "khwfields.h"
#include "khwrules.h"
#include "khwstore.h"
#include "klogging.h"
#include "kxmlelement.h"
#include "sthwconfig.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QHash>

#include <cstring>
#include <limits>

using namespace Ky::HwRules;
using Ky::KXmlElement;

namespace {

// The attribute that carries every element's value, and the one that messages quote.
const QString kValue = QStringLiteral("Value");

// Root, block, entry, field: nothing is read deeper.
constexpr int kKeptDepth = 3;

// Every message of the reader shares this one translation context.
QString Tr(const char* text)
{
    return QCoreApplication::translate("Ky::HwConfig", text);
}

// A value as quoted in a message: a hostile one can be megabytes long.
QString Quoted(const QString& text)
{
    // A value of 100 characters is shown as its first 40 between quotes, followed by "...".
    constexpr int kShown = 40;
    return text.size() > kShown ? QStringLiteral("'%1...'").arg(text.left(kShown))
                                : QStringLiteral("'%1'").arg(text);
}

// What a read carries from element to element.
struct ReadState
{
    // The mask and the net card are references to the caller's variables, so what the elements set
    // there is seen after the read; config is corrected in place the same way.
    ReadState(ST_HwConfig& c, unsigned int& mask, unsigned int& port)
        : config(c), groupMask(mask), netCard(port)
    {
    }

    ST_HwConfig& config;
    unsigned int& groupMask;
    unsigned int& netCard;
    // Set by any Action that asks to save, and never cleared during a read; AnalyzeHwInfo checks
    // it only after correction.
    bool save = false;
    Ky::KHwReadReport report;
    // Counts the messages past the first 100; AnalyzeHwInfo turns the count into one summary line.
    int unreadNotListed = 0;

    // Notes a value that was not taken as written. A hostile document can hold a million of
    // them; the first ones are listed and the rest counted.
    void Unread(const QString& where, const QString& message)
    {
        constexpr int kListed = 100;
        if (report.unreadValues.size() < kListed)
            report.unreadValues << QStringLiteral("%1: %2").arg(where, message);
        else
            ++unreadNotListed;
    }
    // A missing Value attribute and a non-numeric one get different messages, but both read as 0.
    void NotANumber(const QString& where, const KXmlElement& e)
    {
        Unread(where, e.hasAttribute(kValue)
                          ? Tr("%1 is not a number; read as 0").arg(Quoted(e.attribute(kValue)))
                          : Tr("no Value; read as 0"));
    }
};

// The name a nested value goes by in messages: "Card[3].x".
QString Nested(const QString& block, int index, const QString& tag)
{
    return QStringLiteral("%1[%2].%3").arg(block).arg(index).arg(tag);
}

// The unsigned decimal Value of e; ok tells whether it was one (else 0).
int UnsignedOf(const KXmlElement& e, bool& ok)
{
    // A missing attribute yields an empty string, which fails the conversion: ok becomes false and
    // the result is 0.
    return int(e.attributes.value(kValue).toUInt(&ok));
}

// The same, noting text that is not a number under e's tag.
int UnsignedValue(const KXmlElement& e, ReadState& s)
{
    bool ok = false;
    const int v = UnsignedOf(e, ok);
    if (!ok)
        s.NotANumber(e.tag, e);
    return v;
}

// The same as UnsignedValue but accepts a sign; only the firmware handlers use it.
int SignedValue(const KXmlElement& e, ReadState& s)
{
    bool ok = false;
    const int v = e.attributes.value(kValue).toInt(&ok);
    if (!ok)
        s.NotANumber(e.tag, e);
    return v;
}

QByteArray DecodedValue(const KXmlElement& e, ReadState& s)
{
    // Strict decoding comes first, so a clean value produces no message; only when it aborts is
    // the lenient decoder used and the value noted.
    const QByteArray text = e.attribute(kValue).toLatin1();
    auto strict = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (strict)
        return std::move(*strict);
    s.Unread(e.tag, Tr("%1 is not Base64; only its Base64 characters were decoded")
                        .arg(Quoted(QString::fromLatin1(text))));
    return QByteArray::fromBase64(text);
}

// Copies up to `size` decoded bytes and zeroes the rest, so a short value never reads past
// what was decoded.
void CopyDecoded(const KXmlElement& e, unsigned char* table, int size, ReadState& s)
{
    const QByteArray bytes = DecodedValue(e, s);
    // Example with size 16: 10 decoded bytes copy 10 and zero 6; 20 decoded bytes copy only the
    // first 16.
    const int n = qMin(int(bytes.size()), size);
    std::memcpy(table, bytes.constData(), size_t(n));
    std::memset(table + n, 0, size_t(size - n));
}

// x, y, w and h of entry `index` of `block` ("Card", "NetCard").
void ReadRect(const KXmlElement& parent, int& x, int& y, int& w, int& h, ReadState& s,
              const char* block, int index)
{
    // Other tags are skipped, and a repeated x, y, w or h overwrites the earlier one. A coordinate
    // that is absent keeps the value it had before the read.
    for (const KXmlElement& child : parent.children) {
        int* field = child.tag == QLatin1String("x")   ? &x
                     : child.tag == QLatin1String("y") ? &y
                     : child.tag == QLatin1String("w") ? &w
                     : child.tag == QLatin1String("h") ? &h
                                                       : nullptr;
        if (!field)
            continue;
        bool ok = false;
        *field = UnsignedOf(child, ok);
        if (!ok)
            s.NotANumber(Nested(QLatin1String(block), index, child.tag), child);
    }
}

// "hh:mm:ss" as written by GeneratorConfig, parsed without the general date-time parser,
// which dominates reading a document with many slots. Anything else takes the general path.
QTime ParseSlotClock(const QString& text)
{
    // The size test comes first in the condition below, so these lambdas never index past the end.
    // Out-of-range fields such as 25:00:00 give an invalid QTime, just as the general parser
    // would.
    auto digit = [&](int i) { return text.at(i).unicode() - u'0'; };
    auto isDigit = [&](int i) { return text.at(i) >= u'0' && text.at(i) <= u'9'; };
    if (text.size() == 8 && text.at(2) == u':' && text.at(5) == u':' && isDigit(0) && isDigit(1) &&
        isDigit(3) && isDigit(4) && isDigit(6) && isDigit(7)) {
        return QTime(digit(0) * 10 + digit(1), digit(3) * 10 + digit(4), digit(6) * 10 + digit(7));
    }
    return QTime::fromString(text, QStringLiteral("HH:mm:ss"));
}

// The slot time of child `tag` (UTC in the document) as local seconds since midnight; a value
// that is no time of day keeps the slot's default midnight.
int ReadSlotTime(const KXmlElement& parent, const QString& tag, int utcToLocal, ReadState& s,
                 int slot)
{
    // A slot without this child reads as midnight and adds no message.
    const KXmlElement* e = parent.child(tag);
    if (!e)
        return 0;
    const QTime t = ParseSlotClock(e->attribute(kValue));
    if (!t.isValid()) {
        s.Unread(Nested(QStringLiteral("CustomMode"), slot, tag),
                 Tr("%1 is not a time of day (hh:mm:ss); read as 00:00:00")
                     .arg(Quoted(e->attribute(kValue))));
        return 0;
    }
    // addSecs wraps around midnight: 23:00:00 with an offset of +3600 gives 0, not 86400, so the
    // result stays within one day.
    return QTime(0, 0).secsTo(t.addSecs(utcToLocal));
}

void ReadCardInfo(const KXmlElement& element, ReadState& s)
{
    ST_HwConfig& config = s.config;
    // The count is reset, so each CardInfo block replaces the cards read before it. Only the first
    // MaxCards Card children are taken; the rest are ignored.
    config.CardCount = 0;
    for (const KXmlElement& card : element.children) {
        if (config.CardCount >= ST_HwConfig::MaxCards)
            break;
        if (card.tag != QLatin1String("Card"))
            continue;
        ST_CardInfo& info = config.CardInfo[config.CardCount];
        ReadRect(card, info.x, info.y, info.w, info.h, s, "Card", config.CardCount);
        info.CardFlag = 2;
        ++config.CardCount;
    }
}

void ReadNetcardCtrlRect(const KXmlElement& element, ReadState& s)
{
    // Only the first two NetCard children fill NetcardCtrlRect; a port the document leaves out
    // keeps its previous rectangle.
    int index = 0;
    for (const KXmlElement& port : element.children) {
        if (index >= 2)
            break;
        if (port.tag != QLatin1String("NetCard"))
            continue;
        ST_Rect& r = s.config.NetcardCtrlRect[index];
        ReadRect(port, r.x, r.y, r.w, r.h, s, "NetCard", index);
        ++index;
    }
}

void ReadBrightness(const KXmlElement& element, ReadState& s)
{
    // As with the ports, only the first two Brightness children are read, in document order.
    int index = 0;
    for (const KXmlElement& e : element.children) {
        if (index >= 2)
            break;
        if (e.tag != QLatin1String("Brightness"))
            continue;
        bool ok = false;
        s.config.Brightness[index] = UnsignedOf(e, ok);
        if (!ok)
            s.NotANumber(QStringLiteral("Brightness[%1]").arg(index), e);
        ++index;
    }
}

void ReadModeSwitchPlan(const KXmlElement& element, ReadState& s)
{
    // The plan starts zeroed with AutoMode on; AutoMode changes only when the element has a Value.
    ST_ModeSwitchPlan plan{};
    plan.AutoMode = true;
    const KXmlElement* autoMode = element.child(QStringLiteral("AutoMode"));
    if (autoMode && autoMode->hasAttribute(kValue))
        plan.AutoMode = UnsignedValue(*autoMode, s) != 0;

    // Only the last MaxSlots slots survive, so keep a ring of them while reading.
    CustomMode ring[ST_ModeSwitchPlan::MaxSlots];
    qint64 total = 0;
    // Ky::UTC2Local for every slot, with the offset read once.
    const int utcToLocal = -LocalToUtcOffset();
    for (const KXmlElement& slot : element.children) {
        if (slot.tag != QLatin1String("CustomMode"))
            continue;
        // A slot without Checked stays unchecked.
        CustomMode m{false, 0, 0};
        // The index serves only for messages; clamping it keeps it from overflowing int when the
        // count of slots grows past it.
        const int index = int(qMin<qint64>(total, std::numeric_limits<int>::max()));
        if (const KXmlElement* checked = slot.child(QStringLiteral("Checked"))) {
            bool ok = false;
            m.Checked = UnsignedOf(*checked, ok) != 0;
            if (!ok)
                s.NotANumber(Nested(QStringLiteral("CustomMode"), index, checked->tag), *checked);
        }
        m.Start = ReadSlotTime(slot, QStringLiteral("Start"), utcToLocal, s, index);
        m.End = ReadSlotTime(slot, QStringLiteral("End"), utcToLocal, s, index);
        // Slot i lands at i % MaxSlots. Were MaxSlots 4 and six slots read, the copy below starts
        // at (6 - 4) % 4 = 2 and yields slots 2, 3, 4, 5 in document order.
        ring[total % ST_ModeSwitchPlan::MaxSlots] = m;
        ++total;
    }
    const int kept = int(qMin<qint64>(total, ST_ModeSwitchPlan::MaxSlots));
    for (int i = 0; i < kept; ++i)
        plan.Slots[i] = ring[(total - kept + i) % ST_ModeSwitchPlan::MaxSlots];
    plan.Count = kept;
    PadPlan(plan);
    // A trimmed or padded count is noted here with the total read. CorrectionHwConfig notes only a
    // further change that its own PadPlan makes.
    if (total != plan.Count) {
        s.report.corrections << Ky::KHwCorrection{QStringLiteral("ModeSwitchPlan slots"), total,
                                                  plan.Count};
    }
    // The whole plan is assigned, so a block without any CustomMode replaces earlier slots with
    // the padded empty plan.
    s.config.ModeSwitchPlan = plan;
}

// ---------------------------------------------------------------------------------------------
// The tag table

using Handler = void (*)(const KXmlElement&, ReadState&);

struct TagRule
{
    unsigned int group = 0;            // set whenever the tag is met
    int ST_HwConfig::*field = nullptr; // takes the unsigned value, when set
    Handler handler = nullptr;         // runs after the field is stored
};

// Runs right after RefreshRate is stored. It uses R_Acc and F_Frame as they stand at that moment,
// so elements of theirs that come later in the document do not enter this count.
void StoreRefreshCount(const KXmlElement&, ReadState& s)
{
    ST_HwConfig& c = s.config;
    // The count is undefined without a multiplication; it keeps its value then.
    if (c.R_Acc != 0)
        c.RefreshCountValue = RefreshCount(c.RefreshRate, c.R_Acc, FrameRate(c.F_Frame));
}

void ReadLookUpTab(const KXmlElement& e, ReadState& s)
{
    // An oversized table is left exactly as it was. Otherwise the table is copied, the rest is
    // zeroed, and the length records the decoded size.
    ST_HwConfig& c = s.config;
    const QByteArray bytes = DecodedValue(e, s);
    if (bytes.size() > ST_HwConfig::LookUpTabSize) {
        qCDebug(lcController) << "LookUpTab is too much!";
        s.Unread(e.tag, Tr("%1 bytes, more than %2; the table was left as it was")
                            .arg(bytes.size())
                            .arg(ST_HwConfig::LookUpTabSize));
        return;
    }
    std::memcpy(c.LookUpTab, bytes.constData(), size_t(bytes.size()));
    std::memset(c.LookUpTab + bytes.size(), 0, size_t(ST_HwConfig::LookUpTabSize - bytes.size()));
    c.LookUpTabLen = int(bytes.size());
}

// The table is a template argument, so one plain Handler exists per table and fits the tag table's
// function pointer.
template <unsigned char (ST_HwConfig::*Table)[ST_HwConfig::TabSize]>
void ReadTable(const KXmlElement& e, ReadState& s)
{
    CopyDecoded(e, s.config.*Table, ST_HwConfig::TabSize, s);
}

void ReadFpgaVersion(const KXmlElement& e, ReadState& s)
{
    CopyDecoded(e, s.config.FpgaVersion, int(sizeof(s.config.FpgaVersion)), s);
}

void ReadNetCard(const KXmlElement& e, ReadState& s)
{
    // The port number goes to the caller's variable, not into the record; AnalyzeHwInfo passes it
    // to StoreSavedDocument.
    s.netCard = unsigned(UnsignedValue(e, s));
}

// An Action: the group bit, the progress it reports (-1: none) and whether it asks to save.
struct ActionRule
{
    unsigned int group;
    int readbackState;
    bool save;
};

void ReadAction(const KXmlElement& e, ReadState& s)
{
    static const QHash<QString, ActionRule> actions = {
        {QStringLiteral("Save"), {HWG_Save, -1, true}},
        {QStringLiteral("SaveToCard"), {HWG_Save, -1, false}},
        {QStringLiteral("GetSetting"), {HWG_GetSetting, -1, false}},
        {QStringLiteral("ParaReadbackOK"), {HWG_Readback, 4, false}},
        {QStringLiteral("ParaReadbackFailure"), {HWG_Readback, 5, false}},
        {QStringLiteral("ReadConnectFinish"), {HWG_Readback, 7, false}},
    };
    const auto it = actions.constFind(e.attribute(kValue));
    // An unknown Action sets no group bit and changes nothing, since the Action tag itself carries
    // group 0.
    if (it == actions.cend())
        return;
    s.groupMask |= it->group;
    // A progress of -1 leaves ReadbackState as it was.
    if (it->readbackState >= 0)
        s.config.ReadbackState = it->readbackState;
    // Save is sticky: one Save in the document makes the read store it, wherever it stands.
    s.save = s.save || it->save;
}

void ReadProbe(const KXmlElement& e, ReadState& s)
{
    // Values other than Begin and Stop change nothing, though ReadElement has already set the
    // readback group bit.
    const QString value = e.attribute(kValue);
    if (value == QLatin1String("Begin"))
        s.config.ReadbackState = 0;
    else if (value == QLatin1String("Stop"))
        s.config.ReadbackState = 1;
}

const QHash<QString, TagRule>& TagRules()
{
    // The table is built once, on first use, by initializing a function-local static.
    static const QHash<QString, TagRule> rules = [] {
        QHash<QString, TagRule> r;
// Every basic field is stored as an unsigned value and sets HWG_Basic.
#define KY_FIELD(name) r.insert(QStringLiteral(#name), TagRule{HWG_Basic, &ST_HwConfig::name});
        KY_HW_BASIC_FIELDS(KY_FIELD)
#undef KY_FIELD
        r[QStringLiteral("RefreshRate")].handler = StoreRefreshCount;

        // Informational only.
        r.insert(QStringLiteral("RefreshCountValue"), TagRule{});
        r.insert(QStringLiteral("Version"), TagRule{});
        r.insert(QStringLiteral("RenameDev"), TagRule{});

        r.insert(QStringLiteral("LookUpTab"), TagRule{HWG_LookUpTab, nullptr, ReadLookUpTab});
        r.insert(QStringLiteral("GamaTab"),
                 TagRule{HWG_GamaTab, nullptr, ReadTable<&ST_HwConfig::GamaTab>});
        r.insert(QStringLiteral("ScanTab"),
                 TagRule{HWG_ScanTab, nullptr, ReadTable<&ST_HwConfig::ScanTab>});
        // Group 0: the table is stored but sets no group bit; only UseCustomGamaTab sets
        // HWG_CustomGamaTab, and the correction later forces that flag to 0.
        r.insert(QStringLiteral("CustomGamaTab"),
                 TagRule{0, nullptr, ReadTable<&ST_HwConfig::CustomGamaTab>});
        r.insert(QStringLiteral("UseCustomGamaTab"),
                 TagRule{HWG_CustomGamaTab, &ST_HwConfig::UseCustomGamaTab});
        // Stored without a group bit.
        r.insert(QStringLiteral("SendCardMode"), TagRule{0, &ST_HwConfig::SendCardMode});
        r.insert(QStringLiteral("AsyncPriorityMode"),
                 TagRule{HWG_SendCard, &ST_HwConfig::AsyncPriorityMode});
        r.insert(QStringLiteral("NetCardCtrlMode"),
                 TagRule{HWG_SendCard, &ST_HwConfig::NetCardCtrlMode});
        r.insert(QStringLiteral("RgbCtrlWidth"), TagRule{HWG_SendCard, &ST_HwConfig::RgbCtrlWidth});
        r.insert(QStringLiteral("RgbCtrlHeight"),
                 TagRule{HWG_SendCard, &ST_HwConfig::RgbCtrlHeight});
        r.insert(QStringLiteral("BrightnessSetMode"),
                 TagRule{HWG_SendCard, &ST_HwConfig::BrightnessSetMode});
        r.insert(QStringLiteral("AutoAdjust"), TagRule{HWG_SendCard, &ST_HwConfig::AutoAdjust});

        r.insert(QStringLiteral("CardInfo"), TagRule{HWG_CardInfo, nullptr, ReadCardInfo});
        r.insert(QStringLiteral("NetcardCtrlRect"),
                 TagRule{HWG_SendCard, nullptr, ReadNetcardCtrlRect});
        r.insert(QStringLiteral("ModeSwitchPlan"),
                 TagRule{HWG_SendCard, nullptr, ReadModeSwitchPlan});
        r.insert(QStringLiteral("Brightness"), TagRule{HWG_SendCard, nullptr, ReadBrightness});

        r.insert(QStringLiteral("NetCard"), TagRule{0, nullptr, ReadNetCard});
        r.insert(QStringLiteral("Action"), TagRule{0, nullptr, ReadAction});

        r.insert(QStringLiteral("Probe"), TagRule{HWG_Readback, nullptr, ReadProbe});
        // The field is stored before the handler runs, so ReadbackValue takes the found card's
        // value and then the state becomes 2.
        r.insert(QStringLiteral("FindedCard"),
                 TagRule{HWG_Readback, &ST_HwConfig::ReadbackValue,
                         [](const KXmlElement&, ReadState& s) { s.config.ReadbackState = 2; }});
        r.insert(QStringLiteral("ParaReadback"),
                 TagRule{HWG_Readback, nullptr, [](const KXmlElement& e, ReadState& s) {
                             s.config.ReadbackState = 3;
                             // Not given: -1, as the format says; no warning.
                             bool ok = false;
                             const int v = e.attributes.value(kValue).toInt(&ok);
                             s.config.ReadbackValue = ok ? v : -1;
                         }});
        r.insert(QStringLiteral("ReadConnect"),
                 TagRule{HWG_Readback, nullptr,
                         [](const KXmlElement&, ReadState& s) { s.config.ReadbackState = 6; }});
        // The version shares the look-up table's group bit.
        r.insert(QStringLiteral("FpgaVersion"), TagRule{HWG_LookUpTab, nullptr, ReadFpgaVersion});
        r.insert(QStringLiteral("EnterDrawLien"),
                 TagRule{HWG_DrawLine, nullptr,
                         [](const KXmlElement&, ReadState& s) { s.config.DrawLineState = 0; }});
        r.insert(QStringLiteral("ExitDrawLien"),
                 TagRule{HWG_DrawLine, nullptr,
                         [](const KXmlElement&, ReadState& s) { s.config.DrawLineState = 1; }});

        r.insert(QStringLiteral("UpgradeRecvCard"),
                 TagRule{HWG_RecvCardFirmware, nullptr, [](const KXmlElement& e, ReadState& s) {
                             s.config.RecvCardFwValue = SignedValue(e, s);
                             s.config.RecvCardFwState = 0;
                         }});
        r.insert(QStringLiteral("ReadbackRecvCardFirmware"),
                 TagRule{HWG_RecvCardFirmware, nullptr, [](const KXmlElement& e, ReadState& s) {
                             s.config.RecvCardFwValue = SignedValue(e, s);
                             s.config.RecvCardFwState = 1;
                         }});
        r.insert(QStringLiteral("ReadbackRecvCardFirmwareFinish"),
                 TagRule{HWG_RecvCardFirmware, nullptr, [](const KXmlElement& e, ReadState& s) {
                             s.config.RecvCardFwResult = SignedValue(e, s);
                             s.config.RecvCardFwState = 2;
                         }});
        // The low byte is the result and the next byte the value: 773 (0x0305) gives result 5 and
        // value 3; higher bytes are dropped.
        r.insert(QStringLiteral("FirmwareCheckResut"),
                 TagRule{HWG_RecvCardFirmware, nullptr, [](const KXmlElement& e, ReadState& s) {
                             const unsigned int v = unsigned(UnsignedValue(e, s));
                             s.config.RecvCardFwResult = int(v & 0xFF);
                             s.config.RecvCardFwValue = int((v >> 8) & 0xFF);
                             s.config.RecvCardFwState = 3;
                         }});
        return r;
    }();
    return rules;
}

// The order is group bit, then field, then handler, which is why a handler can rely on its own
// field already being stored. Unknown tags are only logged.
void ReadElement(const KXmlElement& e, ReadState& s)
{
    const auto& rules = TagRules();
    const auto it = rules.constFind(e.tag);
    if (it == rules.cend()) {
        qCDebug(lcController) << "Unknow tag" << e.tag;
        return;
    }
    s.groupMask |= it->group;
    if (it->field)
        s.config.*(it->field) = UnsignedValue(e, s);
    if (it->handler)
        it->handler(e, s);
}

} // namespace

namespace {

// The block readers on their own: what they find besides the values is dropped.
template <void (*Read)(const KXmlElement&, ReadState&)>
void ReadBlock(const QDomElement& element, int depth, ST_HwConfig& config)
{
    // The block's report, mask and net card are discarded when the function returns; only config
    // keeps what was read.
    unsigned int mask = 0;
    unsigned int netCard = 0;
    ReadState state{config, mask, netCard};
    Read(Ky::FromDom(element, depth), state);
}

} // namespace

void AnalyzeCardInfo(const QDomElement& element, ST_HwConfig& config)
{
    // Depth 2 keeps block, entry and the entry's fields.
    ReadBlock<ReadCardInfo>(element, 2, config);
}

void AnalyzeNetcardCtrlRect(const QDomElement& element, ST_HwConfig& config)
{
    ReadBlock<ReadNetcardCtrlRect>(element, 2, config);
}

void AnalyzeModeSwitchPlan(const QDomElement& element, ST_HwConfig& config)
{
    ReadBlock<ReadModeSwitchPlan>(element, 2, config);
}

void AnalyzeBrightness(const QDomElement& element, ST_HwConfig& config)
{
    // Depth 1 is enough because each Brightness entry carries its value directly.
    ReadBlock<ReadBrightness>(element, 1, config);
}

Ky::KResult<Ky::KHwReadReport> AnalyzeHwInfo(QByteArray& buffer, ST_HwConfig& c,
                                             unsigned int& groupMask, unsigned int& netCard)
{
    using Result = Ky::KResult<Ky::KHwReadReport>;
    // The caller's buffer is rewritten: each byte is taken as Latin-1 and re-encoded as UTF-8, so
    // bytes of 0x80 and above become two bytes. StoreSavedDocument receives this rewritten buffer.
    buffer = QString::fromLatin1(buffer).toUtf8();
    groupMask = 0;
    // ReadbackState is 8 unless some element sets another value, and it stays 8 when parsing
    // fails.
    c.ReadbackState = 8;

    KXmlElement root;
    Ky::KXmlError error;
    if (!Ky::ParseXml(buffer, root, kKeptDepth, &error)) {
        KY_CONTROLLER_TRACE("AnalyzeHwInfo::xml error[%s], line[%d] code[%d]",
                            qPrintable(error.message), error.line, error.column);
        // A hostile buffer can be huge: the debug dump shows its start only.
        constexpr int kDumpBytes = 1024;
        qCDebug(lcController).nospace() << "buf = [" << buffer.left(kDumpBytes)
                                        << (buffer.size() > kDumpBytes ? "..." : "") << "]";
        // On a parse failure no element is read and no correction runs; only groupMask,
        // ReadbackState and the buffer have changed.
        return Result::failure(Tr("not a well-formed XML document: %1 (line %2, column %3)")
                                   .arg(error.message)
                                   .arg(error.line)
                                   .arg(error.column));
    }

    ReadState state{c, groupMask, netCard};
    // With another root the children are ignored, but the correction still runs and the result is
    // a failure carrying the warnings.
    const bool hardwareDocument = root.tag == QLatin1String("BoxHwConfig");
    if (hardwareDocument) {
        for (const KXmlElement& e : root.children)
            ReadElement(e, state);
    }
    if (state.unreadNotListed > 0) {
        state.report.unreadValues
            << Tr("and %1 more values not taken as written").arg(state.unreadNotListed);
    }

    // The correction runs after every element, so its fallbacks see the values as read.
    CorrectionHwConfig(c, &state.report.corrections);

    // Storing comes after the correction, so a saved record holds the corrected values.
    if (state.save)
        Ky::StoreSavedDocument(buffer, c, netCard);

    // Unread values come first in the warnings, then one line per correction.
    QStringList warnings = state.report.unreadValues;
    for (const Ky::KHwCorrection& correction : std::as_const(state.report.corrections))
        warnings << Tr("corrected %1").arg(correction.text());
    if (!hardwareDocument) {
        Result failed = Result::failure(
            Tr("not a hardware document: the root element is <%1>, not <BoxHwConfig>")
                .arg(root.tag));
        failed.addWarnings(warnings);
        return failed;
    }
    // The report keeps the correction entries themselves; the warnings repeat them as text.
    Result result(std::move(state.report));
    result.addWarnings(warnings);
    return result;
}
