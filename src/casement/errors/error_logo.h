// The kit's logo picture: a casement window with one sash swung open,
// drawn by code so the kit ships no image file.
#pragma once

#include <QPixmap>

namespace cas {

// The logo in a square of side pixels (transparent background).
QPixmap casementLogo(int side);

}  // namespace cas
