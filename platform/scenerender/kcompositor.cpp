/*
 * Runs a single process-wide compositor that keeps handle tables of areas, textures, surfaces and
 * picture sessions, moves the areas on with a play clock and composes them into one frame image.
 * Callers go through Create, then Init with a window and size, then Start, whose timer calls Step
 * with the milliseconds since the last tick; Destroy tears it all down. Every public method takes
 * m_mutex, and notifications gathered in m_pending while locked are posted to the window as
 * KRenderEvent by Flush only after the lock is released. Sessions join areas with AddSession, and
 * the clock cycles each area's pictures through display, hold and clear phases.
 */
#include "kcompositor.h"

#include "krenderevent.h"
#include "scenerender.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QPainter>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cstring>

Q_LOGGING_CATEGORY(lcSceneRender, "kestrova.scenerender")

namespace Ky {

namespace {

// Fill colour for the frame after Init, Resize and a stop.
constexpr QRgb kBackground = KScenePainter::Background;
// Bounds the absolute x and y of area and session positions; both CreateArea and CreateSession
// reject anything beyond it.
constexpr int kMaxCoordinate = 65536;

// Both sides must lie in 1..MaxSide inclusive, so 8192x1 passes while 8193x1, 0x10 or a negative
// side fail.
bool validSize(int width, int height)
{
    return width > 0 && height > 0 && width <= KCompositor::MaxSide &&
           height <= KCompositor::MaxSide;
}

} // namespace

KCompositor& KCompositor::instance()
{
    // Never destroyed: views connect to it once, and its timer must not outlive the event loop
    // in a static destructor.
    static KCompositor* compositor = new KCompositor;
    return *compositor;
}

// m_tables is declared before both members that take a reference to it, so it exists when they are
// built.
KCompositor::KCompositor() : m_play(m_tables, m_painter), m_painter(m_tables)
{
}

// ---- Renderer -----------------------------------------------------------------------------

bool KCompositor::Create()
{
    // Only sets the flag; Init, CreateArea, CreateImage and CreateSession refuse to work until it
    // is set.
    QMutexLocker lock(&m_mutex);
    m_created = true;
    return true;
}

// Needs Create first, a window and a valid size. An interval outside 1..1000 ms falls back to 40,
// so 0 or 1500 both give 40. The renderer and device handles are drawn only on the first Init and
// kept across later calls until ResetLocked zeroes them.
bool KCompositor::Init(QObject* window, int width, int height, int interval)
{
    QMutexLocker lock(&m_mutex);
    if (!m_created || !window || !validSize(width, height))
        return false;
    QImage frame(width, height, QImage::Format_ARGB32_Premultiplied);
    if (frame.isNull())
        return false;
    frame.fill(kBackground);
    m_frame = frame;
    m_window = window;
    m_interval = interval > 0 && interval <= 1000 ? interval : 40;
    if (m_rendererHandle == 0) {
        m_rendererHandle = m_tables.NextHandle();
        m_deviceHandle = m_tables.NextHandle();
    }
    m_deviceAttached = true;
    m_initialised = true;
    return true;
}

bool KCompositor::Start()
{
    {
        QMutexLocker lock(&m_mutex);
        if (!m_initialised)
            return false;
        if (m_timer)
            return true;
    }
    // The timer lives on the calling thread; only that thread composes from then on.
    auto* timer = new QTimer;
    timer->setTimerType(Qt::PreciseTimer);
    // DirectConnection makes Tick run on the thread that owns the timer, which is the thread that
    // called Start.
    connect(timer, &QTimer::timeout, this, &KCompositor::Tick, Qt::DirectConnection);
    QMutexLocker lock(&m_mutex);
    m_timer = timer;
    // Restarting the clock with m_lastTick at 0 makes the first tick measure from Start.
    m_clock.start();
    m_lastTick = 0;
    m_timer->start(m_interval);
    return true;
}

// Step takes the mutex itself, and QMutex is not recursive, so the elapsed time is read under the
// lock and Step is called only after it is released. The clamp fits the qint64 difference into
// Step's int.
void KCompositor::Tick()
{
    qint64 elapsed = 0;
    {
        QMutexLocker lock(&m_mutex);
        const qint64 now = m_clock.elapsed();
        elapsed = now - m_lastTick;
        m_lastTick = now;
    }
    Step(int(std::clamp<qint64>(elapsed, 0, INT_MAX)));
}

// Both output pointers are required; on success they receive the renderer and device handles from
// Init.
bool KCompositor::Device(quint32* first, quint32* second) const
{
    QMutexLocker lock(&m_mutex);
    if (!m_initialised || !first || !second)
        return false;
    *first = m_rendererHandle;
    *second = m_deviceHandle;
    return true;
}

// Zero detaches the device and only the handle from Init reattaches it; while detached Step
// returns at once without advancing or composing.
bool KCompositor::SetDevice(quint32 device)
{
    QMutexLocker lock(&m_mutex);
    if (!m_initialised || (device != 0 && device != m_deviceHandle))
        return false;
    m_deviceAttached = device != 0;
    return true;
}

// Replaces the frame with a blank one of the new size and queues a DeviceRestored event with a
// zero first value; areas and sessions are left as they are. Flush posts the event after the lock
// is released.
bool KCompositor::Resize(int width, int height)
{
    {
        QMutexLocker lock(&m_mutex);
        if (!m_initialised || !validSize(width, height))
            return false;
        QImage frame(width, height, QImage::Format_ARGB32_Premultiplied);
        if (frame.isNull())
            return false;
        frame.fill(kBackground);
        m_frame = frame;
        m_pending.push_back({0, KRenderEvent::DeviceRestored});
    }
    Flush();
    return true;
}

// Accepts only statuses from ScenePlaying to SceneStopped. Stopping rewinds every area in the
// table, registered or not, drops its kept picture and blanks the frame; pausing only makes Step
// skip the clock while it still composes.
bool KCompositor::SetPlayStatus(int status)
{
    QMutexLocker lock(&m_mutex);
    if (status < ScenePlaying || status > SceneStopped)
        return false;
    m_status = status;
    if (status == SceneStopped) {
        for (auto& entry : m_tables.areas)
            m_play.RestartArea(entry.second);
        if (!m_frame.isNull())
            m_frame.fill(kBackground);
    }
    return true;
}

void KCompositor::SwitchAlpha(bool on)
{
    QMutexLocker lock(&m_mutex);
    m_painter.SetAlpha(on);
}

// The id must name a registered area; the focus is handed to the painter on each compose.
bool KCompositor::SetFocus(quint32 areaId)
{
    QMutexLocker lock(&m_mutex);
    if (!m_tables.AreaById(areaId))
        return false;
    m_focus = areaId;
    return true;
}

void KCompositor::CancelFocus()
{
    QMutexLocker lock(&m_mutex);
    m_focus = 0;
}

// ---- Areas --------------------------------------------------------------------------------

quint32 KCompositor::CreateArea(const QRect& rect, int alpha, int layer,
                                const std::array<quint32, 6>& values)
{
    QMutexLocker lock(&m_mutex);
    if (!m_created || !validSize(rect.width(), rect.height()) ||
        std::abs(rect.x()) > kMaxCoordinate || std::abs(rect.y()) > kMaxCoordinate)
        return 0;
    KSceneArea area;
    area.handle = m_tables.NextHandle();
    area.rect = rect;
    area.alpha = std::clamp(alpha, 0, 255);
    area.layer = layer;
    area.order = m_tables.nextOrder++;
    area.values = values;
    const quint32 handle = area.handle;
    m_tables.areas.emplace(handle, std::move(area));
    return handle;
}

// The id is given once, so repeated calls return the same id. The area is appended to drawOrder by
// address and orderDirty flags that the draw order has changed.
quint32 KCompositor::RegisterArea(quint32 handle)
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_tables.areas.find(handle);
    if (handle == 0 || found == m_tables.areas.end())
        return 0;
    KSceneArea& area = found->second;
    if (area.id == 0) {
        area.id = m_tables.NextHandle();
        m_tables.areaIds.insert(area.id, handle);
        m_tables.drawOrder.push_back(&area);
        m_tables.orderDirty = true;
    }
    return area.id;
}

// Every session in the area is detached so it can be added to another area, the area is rewound
// empty and taken out of drawOrder and the id map. The area itself stays under its handle and may
// be registered again, then with a new id.
bool KCompositor::UnregisterArea(quint32 areaId)
{
    QMutexLocker lock(&m_mutex);
    KSceneArea* area = m_tables.AreaById(areaId);
    if (!area)
        return false;
    for (quint32 picture : area->pictures) {
        const auto session = m_tables.sessions.find(picture);
        if (session != m_tables.sessions.end())
            session->second.area = 0;
    }
    area->pictures.clear();
    m_play.RestartArea(*area);
    m_tables.drawOrder.erase(
        std::remove(m_tables.drawOrder.begin(), m_tables.drawOrder.end(), area),
        m_tables.drawOrder.end());
    m_tables.areaIds.remove(areaId);
    area->id = 0;
    if (m_focus == areaId)
        m_focus = 0;
    return true;
}

// The lock is released before UnregisterArea because that method takes it itself; unregistering
// first takes the area's address out of drawOrder before the entry is erased.
bool KCompositor::FreeArea(quint32 handle)
{
    quint32 id = 0;
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_tables.areas.find(handle);
        if (handle == 0 || found == m_tables.areas.end())
            return false;
        id = found->second.id;
    }
    if (id != 0)
        UnregisterArea(id);
    QMutexLocker lock(&m_mutex);
    m_tables.areas.erase(handle);
    return true;
}

bool KCompositor::SetAreaLayer(quint32 areaId, int layer)
{
    QMutexLocker lock(&m_mutex);
    KSceneArea* area = m_tables.AreaById(areaId);
    if (!area)
        return false;
    // Flags the draw order as changed so the new layer is taken into account.
    area->layer = layer;
    m_tables.orderDirty = true;
    return true;
}

// ---- Textures and surfaces ----------------------------------------------------------------

quint32 KCompositor::CreateImage(int width, int height, bool surface)
{
    QMutexLocker lock(&m_mutex);
    if (!m_created || !validSize(width, height))
        return 0;
    KSceneImage image;
    // Images start fully transparent in non-premultiplied ARGB32. Textures and surfaces live in
    // separate tables but draw handles from the same counter.
    image.pixels = QImage(width, height, QImage::Format_ARGB32);
    if (image.pixels.isNull())
        return 0;
    image.pixels.fill(0);
    const quint32 handle = m_tables.NextHandle();
    (surface ? m_tables.surfaces : m_tables.textures).insert(handle, image);
    return handle;
}

// The source is read as rows of width*4 bytes and only the overlap with the target is copied. For
// a 100x50 source into an 80x60 texture, 50 rows of 320 bytes are copied, stepping 400 bytes
// through the source. version is raised so users of the image can tell it changed.
bool KCompositor::UpdateImage(quint32 handle, bool surface, const void* pixels, int width,
                              int height)
{
    if (!pixels || !validSize(width, height))
        return false;
    QMutexLocker lock(&m_mutex);
    auto& table = surface ? m_tables.surfaces : m_tables.textures;
    const auto found = table.find(handle);
    if (handle == 0 || found == table.end())
        return false;
    QImage& target = found->pixels;
    const int rows = std::min(height, target.height());
    const size_t rowBytes = size_t(std::min(width, target.width())) * 4;
    const auto* source = static_cast<const uchar*>(pixels);
    for (int y = 0; y < rows; ++y)
        std::memcpy(target.scanLine(y), source + size_t(y) * size_t(width) * 4, rowBytes);
    ++found->version;
    return true;
}

// Copies the top-left overlap of the two images row by row and raises the texture's version.
bool KCompositor::SurfaceToTexture(quint32 texture, quint32 surface)
{
    QMutexLocker lock(&m_mutex);
    const auto t = m_tables.textures.find(texture);
    const auto s = m_tables.surfaces.constFind(surface);
    if (texture == 0 || surface == 0 || t == m_tables.textures.end() ||
        s == m_tables.surfaces.constEnd())
        return false;
    const QImage& from = s->pixels;
    QImage& to = t->pixels;
    const int rows = std::min(from.height(), to.height());
    const size_t rowBytes = size_t(std::min(from.width(), to.width())) * 4;
    for (int y = 0; y < rows; ++y)
        std::memcpy(to.scanLine(y), from.constScanLine(y), rowBytes);
    ++t->version;
    return true;
}

bool KCompositor::FreeImage(quint32 handle, bool surface)
{
    QMutexLocker lock(&m_mutex);
    // Sessions still naming a freed texture draw nothing from then on.
    return handle != 0 && (surface ? m_tables.surfaces : m_tables.textures).remove(handle);
}

// ---- Picture sessions ---------------------------------------------------------------------

quint32 KCompositor::CreateSession(quint32 texture, const quint32* effect, const QRect& place,
                                   const QRect& source, quint32 key)
{
    QMutexLocker lock(&m_mutex);
    if (!effect || texture == 0 || !m_tables.textures.contains(texture) ||
        !validSize(place.width(), place.height()) || source.width() <= 0 || source.height() <= 0 ||
        std::abs(place.x()) > kMaxCoordinate || std::abs(place.y()) > kMaxCoordinate)
        return 0;
    KSceneSession session;
    session.texture = texture;
    std::copy(effect, effect + session.effect.size(), session.effect.begin());
    session.place = place;
    session.source = source;
    session.key = key;
    const quint32 handle = m_tables.NextHandle();
    m_tables.sessions.emplace(handle, std::move(session));
    return handle;
}

bool KCompositor::UpdateEffect(quint32 areaId, quint32 picture, int phase, int effect, int duration)
{
    QMutexLocker lock(&m_mutex);
    KSceneArea* area = nullptr;
    KSceneSession* session = m_tables.SessionIn(areaId, picture, &area);
    if (!session || duration < 0 || effect < 0)
        return false;
    // running is true only for the area's current picture; only that one's effect is re-resolved,
    // so a random effect draws a fresh pick.
    const bool running = area->pictures[size_t(area->current)] == picture;
    switch (phase) {
    case ScenePhaseDisplay:
        session->effect[SceneDisplayEffect] = quint32(effect);
        session->effect[SceneDisplayDuration] = quint32(duration);
        if (running && area->phase == ScenePhaseDisplay)
            area->effectInUse = m_play.ResolveEffect(*session, effect);
        return true;
    case ScenePhaseClear:
        session->effect[SceneClearEffect] = quint32(effect);
        session->effect[SceneClearDuration] = quint32(duration);
        if (running && area->phase == ScenePhaseClear)
            area->effectInUse = m_play.ResolveEffect(*session, effect);
        return true;
    // Hold has no effect, so only the duration is stored and the effect value is ignored.
    case ScenePhaseHold:
        session->effect[SceneHold] = quint32(duration);
        return true;
    default:
        return false;
    }
}

bool KCompositor::UpdateFillType(quint32 areaId, quint32 picture, quint32 fillType)
{
    QMutexLocker lock(&m_mutex);
    KSceneSession* session = m_tables.SessionIn(areaId, picture, nullptr);
    if (!session)
        return false;
    // The value is stored as given.
    session->fill = fillType;
    return true;
}

bool KCompositor::AddSession(quint32 areaId, quint32 picture)
{
    QMutexLocker lock(&m_mutex);
    KSceneArea* area = m_tables.AreaById(areaId);
    const auto session = m_tables.sessions.find(picture);
    // A session may belong to one area at a time, so one already attached is refused.
    if (!area || picture == 0 || session == m_tables.sessions.end() || session->second.area != 0)
        return false;
    session->second.area = areaId;
    area->pictures.push_back(picture);
    // The first picture of an empty area starts its display phase through a rewind.
    if (area->pictures.size() == 1) {
        // The next content of an area comes as a new session once the last one has gone; a
        // picture that one kept ("don't clear") stays under it until it has entered.
        m_play.RestartArea(*area, /*keepResidual=*/true);
    }
    return true;
}

bool KCompositor::RemoveSession(quint32 areaId, quint32 picture)
{
    QMutexLocker lock(&m_mutex);
    KSceneArea* area = nullptr;
    KSceneSession* session = m_tables.SessionIn(areaId, picture, &area);
    if (!session)
        return false;
    session->area = 0;
    auto& pictures = area->pictures;
    // The index is taken before erasing, so a kept picture is captured while the session still
    // sits at its place.
    const int index = int(std::find(pictures.begin(), pictures.end(), picture) - pictures.begin());
    // A frame renderer takes its picture away whole when it moves on to its next content.
    m_play.KeepIfNotCleared(*area, *session, index);
    pictures.erase(pictures.begin() + index);
    // Keeps current on the same picture or moves it to the next one. With pictures A, B, C and C
    // current at index 2, removing A leaves current 1, still C; removing C leaves two pictures, so
    // current wraps to 0 and A starts its display phase.
    if (index < area->current) {
        --area->current;
    } else if (index == area->current) {
        // The next picture takes the place of the removed one from its beginning.
        if (area->current >= int(pictures.size()))
            area->current = 0;
        if (!pictures.empty())
            m_play.BeginPhase(*area, ScenePhaseDisplay);
    }
    return true;
}

// Same two-step locking as FreeArea: the session leaves its area through RemoveSession before it
// is erased.
bool KCompositor::FreeSession(quint32 picture)
{
    quint32 areaId = 0;
    {
        QMutexLocker lock(&m_mutex);
        const auto session = m_tables.sessions.find(picture);
        if (picture == 0 || session == m_tables.sessions.end())
            return false;
        areaId = session->second.area;
    }
    if (areaId != 0)
        RemoveSession(areaId, picture);
    QMutexLocker lock(&m_mutex);
    m_tables.sessions.erase(picture);
    return true;
}

bool KCompositor::NotifyPlayFinish(quint32 areaId)
{
    {
        QMutexLocker lock(&m_mutex);
        const KSceneArea* area = m_tables.AreaById(areaId);
        if (!area)
            return false;
        // Queues an event carrying the area id and its current index, 0 for an empty area, then
        // posts it at once.
        m_pending.push_back({areaId, area->pictures.empty() ? 0 : area->current});
    }
    Flush();
    return true;
}

bool KCompositor::SessionState(quint32 areaId, quint32 picture, int* phase, int* effect) const
{
    QMutexLocker lock(&m_mutex);
    KSceneArea* area = nullptr;
    if (!const_cast<KSceneTables&>(m_tables).SessionIn(areaId, picture, &area))
        return false;
    // A picture that is not current reports the waiting phase and effect 0.
    const bool running = area->pictures[size_t(area->current)] == picture;
    if (phase)
        *phase = running ? int(area->phase) : int(ScenePhaseWaiting);
    if (effect)
        *effect = running ? area->effectInUse : 0;
    return true;
}

// ---- Play clock ---------------------------------------------------------------------------

bool KCompositor::Step(int ms)
{
    QPointer<QObject> window;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_initialised || ms < 0)
            return false;
        if (!m_deviceAttached)
            return true; // nothing is drawn without a device
        if (m_status != ScenePaused) {
            m_play.Advance(ms, m_pending);
        }
        m_painter.Compose(m_frame, m_focus);
        window = m_window;
    }
    Flush();
    Q_EMIT FrameComposed();
    if (window && window->isWidgetType() && QThread::currentThread() == window->thread())
        static_cast<QWidget*>(window.data())->update();
    return true;
}

// Swapping takes the pending list out under the lock so posting runs unlocked; if the window has
// gone, the taken events are dropped. Qt's postEvent takes ownership of each event.
void KCompositor::Flush()
{
    std::vector<KScenePending> pending;
    QPointer<QObject> window;
    {
        QMutexLocker lock(&m_mutex);
        pending.swap(m_pending);
        window = m_window;
    }
    if (!window)
        return;
    for (const KScenePending& event : pending)
        QCoreApplication::postEvent(window, new KRenderEvent(event.wParam, event.lParam));
}

// ---- Composing ----------------------------------------------------------------------------

QImage KCompositor::Capture() const
{
    // The frame is read under the lock, so a compose in progress is never seen half done.
    QMutexLocker lock(&m_mutex);
    return m_frame;
}

// ---- Teardown -----------------------------------------------------------------------------

void KCompositor::ResetLocked()
{
    m_created = false;
    m_initialised = false;
    m_window = nullptr;
    m_frame = QImage();
    m_interval = 40;
    m_rendererHandle = 0;
    m_deviceHandle = 0;
    m_deviceAttached = true;
    m_status = ScenePlaying;
    m_painter.Reset();
    m_focus = 0;
    m_tables.Clear();
    m_pending.clear();
    // Handles keep counting, so a handle from before never names a new object.
}

// The timer is taken out under the lock so no later Start sees it. It is deleted at once on its
// own thread and otherwise handed to deleteLater, so the thread that owns it deletes it.
// Afterwards Create, Init and Start can run again.
void KCompositor::Destroy()
{
    QTimer* timer = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        timer = m_timer;
        m_timer = nullptr;
        ResetLocked();
    }
    if (timer) {
        if (timer->thread() == QThread::currentThread())
            delete timer;
        else
            timer->deleteLater();
    }
}

} // namespace Ky
