#pragma once

#include "inodeplugin.h"

#include <QObject>
#include <QPointer>

namespace Ky::KTextPlugin {

class KTextClient;

// The text kind: rich text written in its panel, shown as pages or scrolling on the sign.
// It has no media file: adding one makes a new text, without asking for a file.
class KTextPlugin : public QObject, public INodePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KY_NODE_PLUGIN_IID)
    Q_INTERFACES(Ky::INodePlugin)
public:
    ~KTextPlugin() override;

    QString name() override;
    KLevel level() override { return LEVEL_CONTENT; }
    QString type() override;
    const QIcon& icon() override;
    KNode* Create() override;
    INodeClient* GetClient() override;
    IContentRender* CreateAreaRender(KNode* node) override;
    KNode* AddFile(KModel* model, const QModelIndex& parent, int row) override;
    void D3DLoseDevice() override;

private:
    QIcon m_icon;
    QPointer<KTextClient> m_client;
};

} // namespace Ky::KTextPlugin
