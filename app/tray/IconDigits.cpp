#include "IconDigits.h"

#include <vector>

#include <QPainterPathStroker>
#include <QPointF>

namespace vov {

namespace {

// In em: the stroke's width, a digit's height and width from stroke centre to stroke centre,
// the room between two characters.
constexpr double Stroke = 0.16;
constexpr double Height = 0.72 - Stroke;
constexpr double Width = 0.36;
constexpr double Gap = 0.08;

// A character's strokes on a cell of 1 x 1, y down (0 top, 0.5 middle, 1 bottom), and the
// cell's width as a share of a digit's.
struct Glyph {
    std::vector<std::vector<QPointF>> Strokes;
    double Width = 1.0;
};

Glyph GlyphOf(QChar character)
{
    using Line = std::vector<QPointF>;
    const Line box{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    const Line middle{{0, 0.5}, {1, 0.5}};
    switch (character.unicode()) {
    case '0': return {{box}};
    case '1': return {{Line{{0, 0.25}, {0.5, 0}, {0.5, 1}}}, 0.5};
    case '2': return {{Line{{0, 0}, {1, 0}, {1, 0.5}, {0, 0.5}, {0, 1}, {1, 1}}}};
    case '3': return {{Line{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, Line{{0.15, 0.5}, {1, 0.5}}}};
    case '4': return {{Line{{0, 0}, {0, 0.5}, {1, 0.5}}, Line{{1, 0}, {1, 1}}}};
    case '5': return {{Line{{1, 0}, {0, 0}, {0, 0.5}, {1, 0.5}, {1, 1}, {0, 1}}}};
    case '6': return {{Line{{1, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0.5}, {0, 0.5}}}};
    case '7': return {{Line{{0, 0}, {1, 0}, {1, 1}}}};
    case '8': return {{box, middle}};
    case '9': return {{Line{{1, 0.5}, {0, 0.5}, {0, 0}, {1, 0}, {1, 1}, {0, 1}}}};
    case '-': return {{Line{{0, 0.5}, {1, 0.5}}}, 0.6};
    default: return {{}, 0.0};
    }
}

}  // namespace

QPainterPath IconDigitsPath(const QString& text, double em)
{
    // The strokes' centre lines, then their outline: the corners round, as the joins are.
    QPainterPath centres;
    double left = Stroke / 2;
    for (const QChar character : text) {
        const Glyph glyph = GlyphOf(character);
        if (glyph.Width == 0.0)
            continue;
        const double width = Width * glyph.Width;
        for (const std::vector<QPointF>& stroke : glyph.Strokes) {
            const auto at = [&](QPointF point) {
                return QPointF(left + point.x() * width, -Stroke / 2 - Height + point.y() * Height) * em;
            };
            centres.moveTo(at(stroke.front()));
            for (std::size_t i = 1; i < stroke.size(); ++i)
                centres.lineTo(at(stroke[i]));
        }
        left += width + Gap + Stroke;
    }
    QPainterPathStroker stroker;
    stroker.setWidth(Stroke * em);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(centres).simplified();
}

}  // namespace vov
