#pragma once
// The application's icon (window, notification area): drawn, so that the
// program needs no image file beside it. Needs the application object.

#include <QIcon>

namespace monitor {

QIcon IconeAplicacao();

}  // namespace monitor
