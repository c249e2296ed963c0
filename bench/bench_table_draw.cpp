// A full table (64 x 16 cells of short texts) laid out and drawn, as a table
// object does on every paint, at 72 and 300 dpi; beside it, in the same
// run, QPainter::drawText of the same 1024 texts and drawLine of the same
// bottom and right lines at the same places.
#include "core/ColorPalette.h"
#include "objects/ZPTable.h"

#include "BenchQtMain.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {

ZPTable fullTable()
{
    ZPTable t;
    t.setSize(ZPTable::kMaxRows, ZPTable::kMaxColumns, true);
    t.applyDefaults(ZPTableDefaults());
    for (int r = 0; r < t.rows; ++r)
        for (int c = 0; c < t.columns; ++c)
            t.cells[r * t.columns + c].text = QString::number(r * 1.25 + c, 'f', 2);
    return t;
}

QImage pageAt(double r)
{
    QImage image(int(1200 * r / 72), int(1300 * r / 72), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(r / 0.0254));
    image.setDotsPerMeterY(qRound(r / 0.0254));
    image.fill(Qt::white);
    return image;
}

void BM_TableLayoutAndDraw(benchmark::State &state)
{
    const double r = double(state.range(0));
    ZPTable table = fullTable();
    QImage image = pageAt(r);
    const QVector<QColor> palette = appColorPalette();
    QPainter painter(&image);
    for (auto _ : state) {
        table.draw(painter, palette, QPointF(10, 10), TableLabelOptions(), r, 1.0, true);
        benchmark::ClobberMemory();
    }
    state.counters["cells"] = table.cells.size();
}
BENCHMARK(BM_TableLayoutAndDraw)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond);

// The same texts in the same fonts and the same lines, placed once from
// the table's own layout, drawn with the plain painter calls.
void BM_PlainDrawTextAndLines(benchmark::State &state)
{
    const double r = double(state.range(0));
    ZPTable table = fullTable();
    QImage image = pageAt(r);
    QPainter painter(&image);
    table.computeLayout(TableLabelOptions(), r, 1.0, &painter);
    const ZPTable::Units u(r);
    struct Placed
    {
        QRectF rect;
        QString text;
        QFont font;
        int align;
    };
    QVector<Placed> placed;
    double y = 10 + u.p1;
    for (int i = 0; i < table.rows; ++i) {
        double x = 10 + u.p1;
        for (int j = 0; j < table.columns; ++j) {
            const ZPTableCell &c = table.cells.at(i * table.columns + j);
            const QRectF rect(x, y, c.layoutWidth * u.p4, c.layoutHeight * u.p1);
            const int align = c.style.alignment == 2 ? Qt::AlignRight : Qt::AlignHCenter;
            placed.append({rect, c.text, c.style.font(), align | Qt::AlignVCenter});
            x += rect.width();
        }
        y += table.cells.at(i * table.columns).layoutHeight * u.p1;
    }
    for (auto _ : state) {
        for (const Placed &p : placed) {
            painter.setFont(p.font);
            painter.setPen(Qt::black);
            painter.drawText(p.rect, p.align, p.text);
            painter.setPen(QPen(Qt::black, u.p1));
            painter.drawLine(p.rect.bottomLeft(), p.rect.bottomRight());
            painter.drawLine(p.rect.topRight(), p.rect.bottomRight());
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainDrawTextAndLines)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace

ZP_BENCH_MAIN_WITH_QT(QGuiApplication)
