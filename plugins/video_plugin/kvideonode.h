#pragma once

#include "kcontentnode.h"
#include "kmediaprobe.h"

namespace Ky::KVideoPlugin {

// A video or sound content: one media file played through to its end. Values:
//   "Video"     file-list key: the media file (absolute while editing; a bare file name after
//               Export; the copy under its digest after Generator);
//   "Volume"    0 to 100, libvlc's scale (100 when missing);
//   "KeepRatio" 1: the picture keeps its aspect ratio inside the area; 0: stretched (1 when
//               missing).
// The controller plays the file as it is, so NodeAlready marks it ready ("VFileReady") and
// records whether it is larger than 4 GiB ("FilesLargerThan4G").
class KVideoNode : public KContentNode
{
    Q_OBJECT
public:
    static QString TypeName() { return QStringLiteral("KY_Video_Plugin"); }

    QString Type() override { return TypeName(); }

    void Generator(const QString& path, QList<KSendFileInfo>& files) override;
    void Export(const QString& path) override;
    void Import(const QString& path) override;
    bool NodeAlready() override;
    // The media's length in ms (0 when libvlc cannot tell).
    int Duration() override;

    QString GetVideo() const;
    void SetVideo(const QString& path);
    int GetVolume() const;
    void SetVolume(int volume);
    bool IsKeepRatio() const;
    void SetKeepRatio(bool keep);

    // What the file holds, read once per file (not saved).
    const KMediaInfo& LoadInfo();
    void InitNewNode();

Q_SIGNALS:
    void VideoChanged();
    void VolumeChanged(int volume);
    void KeepRatioChanged(bool keep);

private:
    KMediaInfo m_info;
    QString m_infoStamp; // the file m_info was read from, with its size and time
};

} // namespace Ky::KVideoPlugin
