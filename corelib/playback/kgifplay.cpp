#include "kgifplay.h"

#include "kimagelimits.h"
#include "klogging.h"
#include "scenerender.h"

#include <QFileInfo>

#include <climits>

namespace Ky {

namespace {
constexpr int kEngineLoopMs = 5000;
constexpr int kMaxSide = 8192;

// The size a GIF is drawn at: no larger than its place needs, so each frame costs what the
// place shows, whatever the GIF's own screen. Stretched pictures shrink per side; the others
// keep their aspect ratio.
QSize GifOutput(const QSize& screen, const QSize& place, quint32 fillType)
{
    if (!screen.isValid() || place.isEmpty())
        return screen;
    if (fillType == SceneFillStretch || fillType > SceneFillKeepRatio)
        return screen.boundedTo(place);
    if (screen.width() <= place.width() && screen.height() <= place.height())
        return screen;
    return screen.scaled(place, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}
} // namespace

KGifPlay::KGifPlay()
{
    connect(&m_timer, &KFrameTimer::timeout, this, &KGifPlay::OnFrameTimer);
}

KGifPlay::~KGifPlay()
{
    Stop();
}

void KGifPlay::Init(const SessionParameter* parameter)
{
    if (!parameter)
        return;
    m_area = parameter->area;
    m_place = QRect(parameter->x, parameter->y, parameter->width, parameter->height);
    std::copy(parameter->effect, parameter->effect + SceneEffectFieldCount, m_effect);
    m_fillType = parameter->fillType;
    m_spareFlag = parameter->spareFlag;
    m_alphaBlend = parameter->alphaBlend;
    if (parameter->file != m_file || !m_reader) {
        m_file = parameter->file;
        Scan();
    }
}

// Counts the frames and sums their delays by reading the file once. GIFs are read record by
// record without decoding their pixels; other pictures larger than a texture are decoded at a
// size that fits, with their aspect ratio.
void KGifPlay::Scan()
{
    m_frames = 0;
    m_loop = 0;
    m_size = QSize();
    m_scaled = QSize();
    m_error.clear();
    m_gif.reset();
    m_reader.reset();
    m_isGif = QImageReader::imageFormat(m_file) == "gif";
    if (m_isGif) {
        const KGifFrames::Info info = KGifFrames::Scan(m_file);
        if (!info.ok) {
            m_error = info.error;
            qCWarning(lcPlayback).noquote() << m_error;
            return;
        }
        m_size = info.screen;
        m_frames = info.frames;
        m_loop = int(qMin<qint64>(info.loopMs, INT_MAX));
        m_gif = std::make_unique<KGifFrames>();
        return;
    }
    const QSize natural = QImageReader(m_file).size();
    if (natural.width() > kMaxSide || natural.height() > kMaxSide)
        m_scaled = natural.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio);
    Rewind();
    qint64 loop = 0;
    while (m_frames < MaxFrames) {
        const QImage frame = m_reader->read();
        if (frame.isNull())
            break;
        if (m_frames == 0)
            m_size = frame.size();
        ++m_frames;
        loop += qMax(0, m_reader->nextImageDelay());
    }
    if (m_frames == 0) {
        m_error = ImageLimits::ReadError(m_file, *m_reader);
        qCWarning(lcPlayback).noquote() << m_error;
    }
    m_loop = int(qMin<qint64>(loop, INT_MAX));
    Rewind();
}

void KGifPlay::Rewind()
{
    if (m_isGif) {
        if (m_gif)
            m_gif->Rewind();
        return;
    }
    m_reader = std::make_unique<QImageReader>(m_file);
    if (m_scaled.isValid())
        m_reader->setScaledSize(m_scaled);
}

bool KGifPlay::EngineEndsLoop() const
{
    const quint32 clear = m_effect[SceneClearEffect];
    return m_effect[SceneDisplayEffect] == 0 && (clear == 0 || clear == 20) &&
           m_loop > kEngineLoopMs;
}

void KGifPlay::Start()
{
    Stop();
    if (m_file.isEmpty() || !QFileInfo(m_file).isFile()) {
        m_state = RENDER_FILE_MISSING;
        return;
    }
    m_state = RENDER_BY_ENGINE;
    // A picture that does not decode, or is larger than a texture can be, still gets a
    // session: it shows nothing for its time, and the area goes on as with any picture.
    const bool fits = m_size.isValid() && m_size.width() <= kMaxSide && m_size.height() <= kMaxSide;
    QSize size = fits ? m_size : QSize(1, 1);
    if (fits && m_gif) {
        size = GifOutput(m_size, m_place.size(), m_fillType);
        if (!m_gif->Open(m_file, size)) {
            m_error = m_gif->error();
            qCWarning(lcPlayback).noquote() << m_error;
        }
    }
    quint32 effect[SceneEffectFieldCount];
    std::copy(m_effect, m_effect + SceneEffectFieldCount, effect);
    // When the engine reports the loops, the session must not end the picture a second time.
    if (EngineEndsLoop())
        effect[SceneHold] = SceneHoldForever;
    m_picture.Create(m_area, size, size, effect, m_place, SceneKeyNone, m_fillType);
    m_animating = true;
    m_paused = false;
    m_loopShown = false;
    m_timer.start(0);
    if (!EngineEndsLoop())
        m_state = RENDER_BY_SESSION;
}

void KGifPlay::OnFrameTimer()
{
    m_timer.stop();
    if (!m_animating)
        return;
    if (m_loopShown) {
        // The last frame has had its time: the loop is over. Reporting it when the last frame
        // appears would cut that frame short, and a single frame to nothing.
        m_loopShown = false;
        if (EngineEndsLoop()) {
            m_state = RENDER_BY_SESSION;
            NotifyPlayManagerPlayFinish(m_area);
        }
        if (m_frames < 2) {
            m_animating = false; // a still picture stays as it is
            return;
        }
    }
    const int shown = m_index;
    ShowFrame();
    Q_EMIT FrameShown(shown);
    if (m_index >= m_frames - 1) {
        m_index = 0;
        Rewind();
        m_loopShown = true;
    } else {
        ++m_index;
    }
    if (!m_paused)
        m_timer.start(qMax(0, m_lastDelay));
}

void KGifPlay::ShowFrame()
{
    QImage frame;
    m_lastDelay = 0;
    if (m_gif) {
        frame = m_gif->Next(&m_lastDelay);
    } else if (m_reader) {
        frame = m_reader->read();
        m_lastDelay = m_reader->nextImageDelay();
    }
    if (frame.isNull() || !m_picture.texture())
        return;
    if (frame.format() != QImage::Format_ARGB32)
        frame.convertTo(QImage::Format_ARGB32);
    if (!m_alphaBlend) {
        for (int y = 0; y < frame.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
            for (int x = 0; x < frame.width(); ++x) {
                if (qAlpha(line[x]) == 0)
                    line[x] = 0xFF000000;
            }
        }
    }
    m_picture.Upload(frame);
}

void KGifPlay::Pause()
{
    // A still picture that has been shown stays as it is: resuming must not show it (and
    // report it) again.
    m_paused = !m_paused;
    if (m_paused)
        m_timer.stop();
    else if (m_animating)
        m_timer.start(0);
}

void KGifPlay::Stop()
{
    m_timer.stop();
    m_animating = false;
    m_paused = false;
    m_loopShown = false;
    m_index = 0;
    if (m_gif)
        m_gif->Close();
    else
        Rewind();
    m_picture.Release();
}

void KGifPlay::UpdateHold(int ms)
{
    if (!m_picture.session())
        return;
    UpdatePictureSessionEffect(m_area, m_picture.session(), ScenePhaseHold, 0,
                               EngineEndsLoop() ? int(SceneHoldForever) : qMax(0, ms));
}

} // namespace Ky
