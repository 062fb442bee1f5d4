#pragma once

#include "inodeplugin.h"

#include <QObject>
#include <QPointer>

namespace Ky::KVideoPlugin {

class KVideoClient;

// The video kind: video and sound files that libvlc decodes, played through to their end.
class KVideoPlugin : public QObject, public INodePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KY_NODE_PLUGIN_IID)
    Q_INTERFACES(Ky::INodePlugin)
public:
    ~KVideoPlugin() override;

    // File-dialog patterns of the formats the kind offers ("*.mp4 *.mkv ...").
    static QString Patterns();
    // The open-dialog filter made of them.
    static QString Filter();

    QString name() override;
    KLevel level() override { return LEVEL_CONTENT; }
    QString type() override;
    const QIcon& icon() override;
    KNode* Create() override;
    INodeClient* GetClient() override;
    IContentRender* CreateAreaRender(KNode* node) override;
    KNode* AddFile(KModel* model, const QModelIndex& parent, int row) override;
    KNode* AddFileBasisSuffix(const QString& file, KModel* model, const QModelIndex& parent,
                              int row) override;
    QString SupportSuffix() override { return Patterns(); }
    void D3DLoseDevice() override;

private:
    KNode* AddOne(const QString& file, KModel* model, const QModelIndex& parent, int row,
                  QString* error);

    QIcon m_icon;
    QPointer<KVideoClient> m_client;
};

} // namespace Ky::KVideoPlugin
