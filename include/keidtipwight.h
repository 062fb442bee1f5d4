#pragma once

#include "ctrlkit_global.h"

#include <QLineEdit>

namespace Ky {

// A one-line edit for a dotted IPv4 address: takes only digits and dots in that shape.
// hasAcceptableInput() is true for a complete address.
class KCTRLKIT_EXPORT KEidtIpWight : public QLineEdit
{
    Q_OBJECT

public:
    explicit KEidtIpWight(QWidget* parent = nullptr);
    // Sets the address; anything that is not a dotted IPv4 address leaves the edit empty.
    void setText(const QString& text);
    static bool IsAddress(const QString& text);
};

} // namespace Ky
