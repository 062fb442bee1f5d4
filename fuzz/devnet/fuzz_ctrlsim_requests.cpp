// The emulator's side of the connection: arbitrary bytes go through the frame reader in
// pieces (the first byte picks the piece size) and every complete request through the
// controller's handler table, as a connection does; each answer must encode into a frame the
// client's reader takes back. The controller's state directory is emptied before each input.

#include "kctrlsim.h"
#include "kfuzzframes.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace Ky;
using namespace Ky::protocol;

namespace {

struct Rig
{
    QTemporaryDir state;
    sim::Options options;
    sim::Emulator* emulator = nullptr;
    sim::Controller controller;
    QHash<quint16, sim::Handler> handlers = sim::Handlers();
};

Rig* g_rig = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("kestrova.*.debug=false"));
    g_rig = new Rig;
    g_rig->options.upgradeMs = 0;
    g_rig->emulator = new sim::Emulator(g_rig->options);
    sim::Controller& c = g_rig->controller;
    c.number = 1;
    c.info.id = QStringLiteral("KY-C16-100001");
    c.info.model = QStringLiteral("KY-C16");
    c.dir = g_rig->state.path() + QStringLiteral("/c");
    InitHwConfig(c.hw);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    sim::Controller& c = g_rig->controller;
    QDir(c.dir).removeRecursively();
    QDir().mkpath(c.filesDir());
    QDir().mkpath(c.dir + QStringLiteral("/partial"));
    c.held.clear();
    c.upgradeName.clear();
    InitHwConfig(c.hw);
    sim::Session session;
    session.emulator = g_rig->emulator;
    session.controller = &c;

    FeedFramesInPieces(data, size, [&](const KFrame& frame) {
        if (frame.answer)
            return;
        const auto handler = g_rig->handlers.constFind(frame.command);
        if (handler == g_rig->handlers.constEnd())
            return;
        KWireReader in(frame.payload);
        KWireWriter out;
        const int status = (*handler)(session, in, out);
        KFrame answer{true, frame.command, frame.request, AnswerPayload(status, out.data())};
        KFrameCodec back;
        KFrame again;
        if (!back.Feed(KFrameCodec::Encode(answer)) || back.Next(&again) != KFrameCodec::Ready ||
            again.payload != answer.payload)
            abort();
    });
    return 0;
}
