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

#include <QDomElement>
#include <QHash>

#include <cstring>

using namespace Ky::HwRules;
using Ky::KXmlElement;

namespace {

const QString kValue = QStringLiteral("Value");

// Root, block, entry, field: nothing is read deeper.
constexpr int kKeptDepth = 3;

// What a read carries from element to element.
struct ReadState
{
    ST_HwConfig& config;
    unsigned int& groupMask;
    unsigned int& netCard;
    bool save = false;
};

int UnsignedValue(const KXmlElement& e)
{
    return int(e.attribute(kValue).toUInt());
}

int SignedValue(const KXmlElement& e, int fallback = 0)
{
    bool ok = false;
    const int v = e.attribute(kValue).toInt(&ok);
    return ok ? v : fallback;
}

QByteArray DecodedValue(const KXmlElement& e)
{
    return QByteArray::fromBase64(e.attribute(kValue).toLatin1());
}

// Copies up to `size` decoded bytes and zeroes the rest, so a short value never reads past
// what was decoded.
void CopyDecoded(const KXmlElement& e, unsigned char* table, int size)
{
    const QByteArray bytes = DecodedValue(e);
    const int n = qMin(int(bytes.size()), size);
    std::memcpy(table, bytes.constData(), size_t(n));
    std::memset(table + n, 0, size_t(size - n));
}

void ReadRect(const KXmlElement& parent, int& x, int& y, int& w, int& h)
{
    for (const KXmlElement& child : parent.children) {
        if (child.tag == QLatin1String("x"))
            x = UnsignedValue(child);
        else if (child.tag == QLatin1String("y"))
            y = UnsignedValue(child);
        else if (child.tag == QLatin1String("w"))
            w = UnsignedValue(child);
        else if (child.tag == QLatin1String("h"))
            h = UnsignedValue(child);
    }
}

// "hh:mm:ss" as written by GeneratorConfig, parsed without the general date-time parser,
// which dominates reading a document with many slots. Anything else takes the general path.
QTime ParseSlotClock(const QString& text)
{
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
int ReadSlotTime(const KXmlElement& parent, const QString& tag, int utcToLocal)
{
    const KXmlElement* e = parent.child(tag);
    if (!e)
        return 0;
    const QTime t = ParseSlotClock(e->attribute(kValue));
    return t.isValid() ? QTime(0, 0).secsTo(t.addSecs(utcToLocal)) : 0;
}

void ReadCardInfo(const KXmlElement& element, ST_HwConfig& config)
{
    config.CardCount = 0;
    for (const KXmlElement& card : element.children) {
        if (config.CardCount >= ST_HwConfig::MaxCards)
            break;
        if (card.tag != QLatin1String("Card"))
            continue;
        ST_CardInfo& info = config.CardInfo[config.CardCount];
        ReadRect(card, info.x, info.y, info.w, info.h);
        info.CardFlag = 2;
        ++config.CardCount;
    }
}

void ReadNetcardCtrlRect(const KXmlElement& element, ST_HwConfig& config)
{
    int index = 0;
    for (const KXmlElement& port : element.children) {
        if (index >= 2)
            break;
        if (port.tag != QLatin1String("NetCard"))
            continue;
        ST_Rect& r = config.NetcardCtrlRect[index++];
        ReadRect(port, r.x, r.y, r.w, r.h);
    }
}

void ReadBrightness(const KXmlElement& element, ST_HwConfig& config)
{
    int index = 0;
    for (const KXmlElement& e : element.children) {
        if (index >= 2)
            break;
        if (e.tag == QLatin1String("Brightness"))
            config.Brightness[index++] = UnsignedValue(e);
    }
}

void ReadModeSwitchPlan(const KXmlElement& element, ST_HwConfig& config)
{
    ST_ModeSwitchPlan plan{};
    plan.AutoMode = true;
    const KXmlElement* autoMode = element.child(QStringLiteral("AutoMode"));
    if (autoMode && autoMode->hasAttribute(kValue))
        plan.AutoMode = autoMode->attribute(kValue).toUInt() != 0;

    // Only the last MaxSlots slots survive, so keep a ring of them while reading.
    CustomMode ring[ST_ModeSwitchPlan::MaxSlots];
    qint64 total = 0;
    // Ky::UTC2Local for every slot, with the offset read once.
    const int utcToLocal = -LocalToUtcOffset();
    for (const KXmlElement& slot : element.children) {
        if (slot.tag != QLatin1String("CustomMode"))
            continue;
        CustomMode m{false, 0, 0};
        const KXmlElement* checked = slot.child(QStringLiteral("Checked"));
        m.Checked = checked && checked->attribute(kValue).toUInt() != 0;
        m.Start = ReadSlotTime(slot, QStringLiteral("Start"), utcToLocal);
        m.End = ReadSlotTime(slot, QStringLiteral("End"), utcToLocal);
        ring[total % ST_ModeSwitchPlan::MaxSlots] = m;
        ++total;
    }
    const int kept = int(qMin<qint64>(total, ST_ModeSwitchPlan::MaxSlots));
    for (int i = 0; i < kept; ++i)
        plan.Slots[i] = ring[(total - kept + i) % ST_ModeSwitchPlan::MaxSlots];
    plan.Count = kept;
    PadPlan(plan);
    config.ModeSwitchPlan = plan;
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

void StoreRefreshCount(const KXmlElement&, ReadState& s)
{
    ST_HwConfig& c = s.config;
    // The count is undefined without a multiplication; it keeps its value then.
    if (c.R_Acc != 0)
        c.RefreshCountValue = RefreshCount(c.RefreshRate, c.R_Acc, FrameRate(c.F_Frame));
}

void ReadLookUpTab(const KXmlElement& e, ReadState& s)
{
    ST_HwConfig& c = s.config;
    const QByteArray bytes = DecodedValue(e);
    if (bytes.size() > ST_HwConfig::LookUpTabSize) {
        qCDebug(lcController) << "LookUpTab is too much!";
        return;
    }
    std::memcpy(c.LookUpTab, bytes.constData(), size_t(bytes.size()));
    std::memset(c.LookUpTab + bytes.size(), 0, size_t(ST_HwConfig::LookUpTabSize - bytes.size()));
    c.LookUpTabLen = int(bytes.size());
}

template <unsigned char (ST_HwConfig::*Table)[ST_HwConfig::TabSize]>
void ReadTable(const KXmlElement& e, ReadState& s)
{
    CopyDecoded(e, s.config.*Table, ST_HwConfig::TabSize);
}

void ReadFpgaVersion(const KXmlElement& e, ReadState& s)
{
    CopyDecoded(e, s.config.FpgaVersion, int(sizeof(s.config.FpgaVersion)));
}

void ReadNetCard(const KXmlElement& e, ReadState& s)
{
    s.netCard = e.attribute(kValue).toUInt();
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
    if (it == actions.cend())
        return;
    s.groupMask |= it->group;
    if (it->readbackState >= 0)
        s.config.ReadbackState = it->readbackState;
    s.save = s.save || it->save;
}

void ReadProbe(const KXmlElement& e, ReadState& s)
{
    const QString value = e.attribute(kValue);
    if (value == QLatin1String("Begin"))
        s.config.ReadbackState = 0;
    else if (value == QLatin1String("Stop"))
        s.config.ReadbackState = 1;
}

const QHash<QString, TagRule>& TagRules()
{
    static const QHash<QString, TagRule> rules = [] {
        QHash<QString, TagRule> r;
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
        r.insert(QStringLiteral("CustomGamaTab"),
                 TagRule{0, nullptr, ReadTable<&ST_HwConfig::CustomGamaTab>});
        r.insert(QStringLiteral("UseCustomGamaTab"),
                 TagRule{HWG_CustomGamaTab, &ST_HwConfig::UseCustomGamaTab});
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

        r.insert(QStringLiteral("CardInfo"),
                 TagRule{HWG_CardInfo, nullptr,
                         [](const KXmlElement& e, ReadState& s) { ReadCardInfo(e, s.config); }});
        r.insert(QStringLiteral("NetcardCtrlRect"),
                 TagRule{HWG_SendCard, nullptr, [](const KXmlElement& e, ReadState& s) {
                             ReadNetcardCtrlRect(e, s.config);
                         }});
        r.insert(QStringLiteral("ModeSwitchPlan"),
                 TagRule{HWG_SendCard, nullptr, [](const KXmlElement& e, ReadState& s) {
                             ReadModeSwitchPlan(e, s.config);
                         }});
        r.insert(QStringLiteral("Brightness"),
                 TagRule{HWG_SendCard, nullptr,
                         [](const KXmlElement& e, ReadState& s) { ReadBrightness(e, s.config); }});

        r.insert(QStringLiteral("NetCard"), TagRule{0, nullptr, ReadNetCard});
        r.insert(QStringLiteral("Action"), TagRule{0, nullptr, ReadAction});

        r.insert(QStringLiteral("Probe"), TagRule{HWG_Readback, nullptr, ReadProbe});
        r.insert(QStringLiteral("FindedCard"),
                 TagRule{HWG_Readback, &ST_HwConfig::ReadbackValue,
                         [](const KXmlElement&, ReadState& s) { s.config.ReadbackState = 2; }});
        r.insert(QStringLiteral("ParaReadback"),
                 TagRule{HWG_Readback, nullptr, [](const KXmlElement& e, ReadState& s) {
                             s.config.ReadbackState = 3;
                             s.config.ReadbackValue = SignedValue(e, -1);
                         }});
        r.insert(QStringLiteral("ReadConnect"),
                 TagRule{HWG_Readback, nullptr,
                         [](const KXmlElement&, ReadState& s) { s.config.ReadbackState = 6; }});
        r.insert(QStringLiteral("FpgaVersion"), TagRule{HWG_LookUpTab, nullptr, ReadFpgaVersion});
        r.insert(QStringLiteral("EnterDrawLien"),
                 TagRule{HWG_DrawLine, nullptr,
                         [](const KXmlElement&, ReadState& s) { s.config.DrawLineState = 0; }});
        r.insert(QStringLiteral("ExitDrawLien"),
                 TagRule{HWG_DrawLine, nullptr,
                         [](const KXmlElement&, ReadState& s) { s.config.DrawLineState = 1; }});

        r.insert(QStringLiteral("UpgradeRecvCard"),
                 TagRule{HWG_RecvCardFirmware, nullptr, [](const KXmlElement& e, ReadState& s) {
                             s.config.RecvCardFwValue = SignedValue(e);
                             s.config.RecvCardFwState = 0;
                         }});
        r.insert(QStringLiteral("ReadbackRecvCardFirmware"),
                 TagRule{HWG_RecvCardFirmware, nullptr, [](const KXmlElement& e, ReadState& s) {
                             s.config.RecvCardFwValue = SignedValue(e);
                             s.config.RecvCardFwState = 1;
                         }});
        r.insert(QStringLiteral("ReadbackRecvCardFirmwareFinish"),
                 TagRule{HWG_RecvCardFirmware, nullptr, [](const KXmlElement& e, ReadState& s) {
                             s.config.RecvCardFwResult = SignedValue(e);
                             s.config.RecvCardFwState = 2;
                         }});
        r.insert(QStringLiteral("FirmwareCheckResut"),
                 TagRule{HWG_RecvCardFirmware, nullptr, [](const KXmlElement& e, ReadState& s) {
                             const unsigned int v = e.attribute(kValue).toUInt();
                             s.config.RecvCardFwResult = int(v & 0xFF);
                             s.config.RecvCardFwValue = int((v >> 8) & 0xFF);
                             s.config.RecvCardFwState = 3;
                         }});
        return r;
    }();
    return rules;
}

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
        s.config.*(it->field) = UnsignedValue(e);
    if (it->handler)
        it->handler(e, s);
}

} // namespace

void AnalyzeCardInfo(const QDomElement& element, ST_HwConfig& config)
{
    ReadCardInfo(Ky::FromDom(element, 2), config);
}

void AnalyzeNetcardCtrlRect(const QDomElement& element, ST_HwConfig& config)
{
    ReadNetcardCtrlRect(Ky::FromDom(element, 2), config);
}

void AnalyzeModeSwitchPlan(const QDomElement& element, ST_HwConfig& config)
{
    ReadModeSwitchPlan(Ky::FromDom(element, 2), config);
}

void AnalyzeBrightness(const QDomElement& element, ST_HwConfig& config)
{
    ReadBrightness(Ky::FromDom(element, 1), config);
}

bool AnalyzeHwInfo(QByteArray& buffer, ST_HwConfig& c, unsigned int& groupMask,
                   unsigned int& netCard)
{
    buffer = QString::fromLatin1(buffer).toUtf8();
    groupMask = 0;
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
        return false;
    }

    ReadState state{c, groupMask, netCard};
    if (root.tag == QLatin1String("BoxHwConfig")) {
        for (const KXmlElement& e : root.children)
            ReadElement(e, state);
    }

    CorrectionHwConfig(c);

    if (state.save)
        Ky::StoreSavedDocument(buffer, c, netCard);
    return true;
}
