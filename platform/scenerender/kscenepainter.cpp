/*
 * Composes a frame from the scene tables. Compose sorts the registered areas bottom first, fills
 * the frame with Background, and has DrawArea paint each area. An area is painted straight onto
 * the frame, or, when alpha is on and the area is partly transparent, into the area's scratch
 * image, which is then laid on with that opacity. DrawArea paints the area's background value, any
 * residual picture, then the current picture. That picture is Prepare's cached copy, cut by the
 * effect frame for the area's phase and elapsed time. Changing the alpha switch bumps an epoch
 * that makes every session's cache stale, and the focus outline is drawn last, over all areas.
 */
#include "kscenepainter.h"

#include "ksceneclock.h"

#include <QPainter>

#include <algorithm>

namespace Ky {

namespace {
constexpr QRgb kFocusColour = 0xFFFFFF00;
constexpr int kFocusWidth = 2;
} // namespace

KScenePainter::KScenePainter(KSceneTables& tables) : m_tables(tables)
{
}

void KScenePainter::SetAlpha(bool on)
{
    if (m_alpha != on) {
        m_alpha = on;
        ++m_alphaEpoch; // every prepared picture is made again
    }
}

// Turns alpha blending back on and bumps the epoch even when it was already on, so every cached
// picture is rebuilt after a reset.
void KScenePainter::Reset()
{
    m_alpha = true;
    ++m_alphaEpoch;
}

// Makes the picture at the size of its place, by its fill type, in the format that draws
// fastest: RGB32 when it is opaque (a plain copy), premultiplied ARGB otherwise.
bool KScenePainter::Prepare(KSceneSession& session)
{
    // A session whose texture is not in the table loses its cached picture and draws nothing.
    const auto texture = m_tables.textures.constFind(session.texture);
    if (texture == m_tables.textures.constEnd()) {
        session.prepared = QImage();
        session.preparedValid = false;
        return false;
    }
    // The cache is reused only when the texture version, fill type and alpha epoch all match what
    // it was built from; a cache that came out empty keeps returning false until one of these
    // changes.
    if (session.preparedValid && session.preparedVersion == texture->version &&
        session.preparedFill == session.fill && session.preparedAlphaEpoch == m_alphaEpoch)
        return !session.prepared.isNull();

    // The cache keys are stored before the early returns below, so an empty source or a failed
    // copy is remembered as an empty picture rather than retried every frame.
    session.preparedValid = true;
    session.preparedVersion = texture->version;
    session.preparedFill = session.fill;
    session.preparedAlphaEpoch = m_alphaEpoch;
    session.prepared = QImage();

    // The source rectangle is clipped to the texture; for example, source (90,0,20,10) on a 100×50
    // texture becomes (90,0,10,10).
    const QRect source = session.source & texture->pixels.rect();
    const QSize place = session.place.size();
    if (source.isEmpty())
        return false;

    QImage picture = texture->pixels.copy(source);
    if (picture.isNull())
        return false;
    bool opaque = true;
    // One pass turns pixels equal to a nonzero colour key into transparent 0. With alpha off it
    // also forces each pixel opaque; with alpha on it notes whether any pixel is less than fully
    // opaque.
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (session.key != 0 && line[x] == session.key)
                line[x] = 0;
            if (!m_alpha)
                line[x] |= 0xFF000000; // colours as they are, alpha ignored
            else if (qAlpha(line[x]) != 255)
                opaque = false;
        }
    }
    // With every pixel at alpha 255 the bytes are already valid RGB32, so only the format tag
    // changes and no pixel is touched.
    if (opaque)
        picture.reinterpretAsFormat(QImage::Format_RGB32);
    else
        picture.convertTo(QImage::Format_ARGB32_Premultiplied);

    const int fill = int(session.fill);
    // Any fill value other than centre, tile or keep-ratio stretches the picture to the place, and
    // skips scaling when the sizes already match.
    if (fill != SceneFillCentre && fill != SceneFillTile && fill != SceneFillKeepRatio) {
        session.prepared = picture.size() == place ? picture
                                                   : picture.scaled(place, Qt::IgnoreAspectRatio,
                                                                    Qt::SmoothTransformation);
        return !session.prepared.isNull();
    }

    // Centre, tile and keep-ratio leave parts of the place uncovered: transparent, or black
    // when alpha blending is off.
    const bool canvasOpaque = !m_alpha || (opaque && fill == SceneFillTile);
    // The canvas is opaque when alpha is off, or when an opaque picture is tiled, because tiling
    // covers the whole place; otherwise the uncovered parts are left transparent.
    QImage canvas(place, canvasOpaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return false;
    canvas.fill(canvasOpaque ? Background : 0);
    {
        QPainter painter(&canvas);
        // Source mode copies the picture's pixels, transparency included, instead of blending them
        // over the canvas fill.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        if (fill == SceneFillCentre) {
            // A picture larger than the place gets negative offsets and is cropped evenly; for
            // example, a 120-wide picture in a 100-wide place starts at x = -10.
            painter.drawImage((place.width() - picture.width()) / 2,
                              (place.height() - picture.height()) / 2, picture);
        } else if (fill == SceneFillTile) {
            // Tiles start at the top-left corner, and the last row and column are cut off by the
            // canvas edge.
            for (int y = 0; y < place.height(); y += picture.height())
                for (int x = 0; x < place.width(); x += picture.width())
                    painter.drawImage(x, y, picture);
        } else {
            // The picture is scaled to fit inside the place and centred; for example, 200×100 in a
            // 100×100 place becomes 100×50, drawn at y = 25.
            const QImage scaled =
                picture.scaled(place, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            painter.drawImage((place.width() - scaled.width()) / 2,
                              (place.height() - scaled.height()) / 2, scaled);
        }
    }
    session.prepared = canvas;
    return true;
}

// Each effect part, in place coordinates, is intersected with the image shifted by the frame
// offset. The result is moved into frame coordinates by origin plus the place's corner, clipped,
// and the matching source rectangle is copied. Opacity is set back to 1 because the painter is
// shared with later drawing.
void KScenePainter::DrawImage(QPainter& painter, const QImage& image, const QRect& place,
                              const KEffectFrame& frame, const QPoint& origin, const QRect& clip)
{
    if (frame.opacity <= 0.0)
        return;
    const QPoint placeOrigin = origin + place.topLeft();
    const QRect content(frame.offset, image.size());
    painter.setOpacity(frame.opacity);
    for (const QRect& part : frame.parts) {
        const QRect target = (part & content).translated(placeOrigin) & clip;
        if (target.isEmpty())
            continue;
        // Maps the target back into the image; for example, placeOrigin (10,10), offset (5,0) and
        // target corner (20,12) read the image from (5,2).
        const QPoint from = target.topLeft() - placeOrigin - frame.offset;
        painter.drawImage(target.topLeft(), image, QRect(from, target.size()));
    }
    painter.setOpacity(1.0);
}

void KScenePainter::DrawArea(QPainter& painter, KSceneArea& area, const QPoint& origin,
                             const QRect& clip)
{
    // values[0] serves as the area's background colour. With alpha on, a background with zero
    // alpha is skipped; with alpha off, any nonzero value is drawn forced opaque.
    const QRgb background = area.values[0];
    if (qAlpha(background) != 0 || (!m_alpha && background != 0)) {
        painter.fillRect(clip, QColor::fromRgba(m_alpha ? background : background | 0xFF000000));
    }
    // A residual picture is drawn fully shown, beneath the current picture.
    if (!area.residual.isNull()) {
        KEffectGeometry::Frame(EffectImmediate, true, 1.0, area.residual.size(), m_effectFrame);
        DrawImage(painter, area.residual, area.residualPlace, m_effectFrame, origin, clip);
    }
    if (area.pictures.empty())
        return;
    // current indexes pictures without a bounds check, so it must be valid while the list is
    // non-empty. A freed session, or a picture Prepare cannot make, leaves only the background and
    // residual.
    KSceneSession* found = m_tables.Session(area.pictures[size_t(area.current)]);
    if (!found || !Prepare(*found))
        return;
    KSceneSession& session = *found;
    const qint64 duration = KSceneClock::PhaseDuration(area, session);
    // Progress is elapsed time over the phase duration; for example, 300 of 1200 ms gives 0.25. A
    // zero or endless (-1) duration shows the effect complete.
    const qreal progress = duration > 0 ? qreal(area.elapsed) / qreal(duration) : 1.0;
    // Display runs the area's effect with the flag true, clear runs it with false, hold shows the
    // whole picture, and waiting draws nothing.
    switch (area.phase) {
    case ScenePhaseDisplay:
        KEffectGeometry::Frame(area.effectInUse, true, progress, session.prepared.size(),
                               m_effectFrame);
        break;
    case ScenePhaseHold:
        KEffectGeometry::Frame(EffectImmediate, true, 1.0, session.prepared.size(), m_effectFrame);
        break;
    case ScenePhaseClear:
        KEffectGeometry::Frame(area.effectInUse, false, progress, session.prepared.size(),
                               m_effectFrame);
        break;
    case ScenePhaseWaiting:
        return;
    }
    DrawImage(painter, session.prepared, session.place, m_effectFrame, origin, clip);
}

// Sorting happens at draw time, so layer changes take effect on the next frame. A focus of 0 or an
// unknown id draws no outline.
void KScenePainter::Compose(QImage& frame, quint32 focus)
{
    if (frame.isNull())
        return;
    m_tables.SortAreas();
    frame.fill(Background);
    QPainter painter(&frame);
    const QRect frameRect = frame.rect();
    for (KSceneArea* area : m_tables.drawOrder) {
        const QRect clip = area->rect & frameRect;
        // Areas wholly outside the frame are skipped, and so are areas with zero alpha while
        // blending is on.
        if (clip.isEmpty() || (m_alpha && area->alpha == 0))
            continue;
        if (m_alpha && area->alpha < 255) {
            // Compose the area on its own, then lay it on the frame with the area's opacity.
            if (area->scratch.size() != clip.size())
                area->scratch = QImage(clip.size(), QImage::Format_ARGB32_Premultiplied);
            // The scratch image lives in the area between frames and is reallocated only when the
            // clipped size changes.
            if (area->scratch.isNull())
                continue;
            area->scratch.fill(0);
            {
                QPainter scratch(&area->scratch);
                // Shifts the origin so the area's own coordinates land on the scratch image, whose
                // corner is the clip's corner; for example, an area at (-20,0) clipped to (0,0) is
                // drawn from origin (-20,0).
                DrawArea(scratch, *area, area->rect.topLeft() - clip.topLeft(),
                         area->scratch.rect());
            }
            painter.setOpacity(area->alpha / 255.0);
            painter.drawImage(clip.topLeft(), area->scratch);
            painter.setOpacity(1.0);
        } else {
            DrawArea(painter, *area, area->rect.topLeft(), clip);
        }
    }
    if (const KSceneArea* outlined = m_tables.AreaById(focus)) {
        const QRect r = outlined->rect;
        // The outline follows the unclipped area rectangle and is at most kFocusWidth thick, never
        // more than the area's width or height; a 1-pixel area gets 1-pixel bands.
        const int w = std::min(kFocusWidth, r.width());
        const int h = std::min(kFocusWidth, r.height());
        const QColor colour = QColor::fromRgba(kFocusColour);
        // Draws the top, bottom, left and right bands; QRect bottom() and right() are inclusive,
        // hence the +1.
        painter.fillRect(QRect(r.left(), r.top(), r.width(), h), colour);
        painter.fillRect(QRect(r.left(), r.bottom() - h + 1, r.width(), h), colour);
        painter.fillRect(QRect(r.left(), r.top(), w, r.height()), colour);
        painter.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), colour);
    }
}

} // namespace Ky
