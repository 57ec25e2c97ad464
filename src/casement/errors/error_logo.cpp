#include "casement/errors/error_logo.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace cas {

QPixmap casementLogo(int side) {
  QPixmap picture(side, side);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(side / 64.0, side / 64.0);  // drawn on a 64 x 64 grid

  const QColor frame(0x2f, 0x4f, 0x7f);
  const QColor glass(0xa8, 0xd0, 0xf0);
  const QColor sky(0xf4, 0xf8, 0xfc);

  // Window frame and the opening behind the sashes.
  p.setPen(QPen(frame, 3));
  p.setBrush(sky);
  p.drawRect(QRectF(8, 6, 48, 52));

  // Left sash, closed.
  p.setPen(QPen(frame, 2));
  p.setBrush(glass);
  p.drawRect(QRectF(11, 9, 20, 46));
  p.drawLine(QPointF(11, 32), QPointF(31, 32));

  // Right sash, swung outward on its hinge at the frame's right edge.
  const QPolygonF openSash({QPointF(53, 9), QPointF(42, 14), QPointF(42, 50),
                            QPointF(53, 55)});
  p.drawPolygon(openSash);
  p.drawLine(QPointF(42, 32), QPointF(53, 32));

  // Sill.
  p.setPen(Qt::NoPen);
  p.setBrush(frame);
  p.drawRect(QRectF(5, 57, 54, 4));
  return picture;
}

}  // namespace cas
