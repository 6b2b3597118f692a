// Border fill over a 4096 × 4096 canvas: an empty one, and a maze whose one-pixel corridors
// reach every free pixel (the worst case for a span fill: millions of short spans).
#include "canvas/flood_fill.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSide = 4096;

// A perfect maze on odd coordinates: walls black, corridors white, all corridors connected.
QImage maze()
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    const int cells = (kSide - 1) / 2;
    std::vector<quint8> seen(size_t(cells) * cells, 0);
    QRandomGenerator random(4096);
    std::vector<std::pair<int, int>> stack { { 0, 0 } };
    seen[0] = 1;
    image.setPixel(1, 1, qRgb(255, 255, 255));
    const int dx[] = { 1, -1, 0, 0 }, dy[] = { 0, 0, 1, -1 };
    while (!stack.empty()) {
        const auto [cx, cy] = stack.back();
        int options[4], count = 0;
        for (int d = 0; d < 4; ++d) {
            const int nx = cx + dx[d], ny = cy + dy[d];
            if (nx >= 0 && ny >= 0 && nx < cells && ny < cells && !seen[size_t(ny) * cells + nx])
                options[count++] = d;
        }
        if (count == 0) {
            stack.pop_back();
            continue;
        }
        const int d = options[random.bounded(count)];
        const int nx = cx + dx[d], ny = cy + dy[d];
        seen[size_t(ny) * cells + nx] = 1;
        image.setPixel(2 * cx + 1 + dx[d], 2 * cy + 1 + dy[d], qRgb(255, 255, 255));
        image.setPixel(2 * nx + 1, 2 * ny + 1, qRgb(255, 255, 255));
        stack.push_back({ nx, ny });
    }
    return image;
}

double fillMilliseconds(const QImage &picture, QPoint seed, QRect *changed)
{
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        QImage image = picture.copy();
        QElapsedTimer clock;
        clock.start();
        *changed = borderFill(image, seed, qRgb(0, 0, 0), qRgb(255, 0, 0));
        runs.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

} // namespace

int main()
{
    QImage empty(kSide, kSide, QImage::Format_RGB32);
    empty.fill(qRgb(255, 255, 255));
    QRect changed;
    const double emptyMs = fillMilliseconds(empty, QPoint(2000, 2000), &changed);
    std::printf("flood fill 4096x4096 empty: %.1f ms (median of 5), changed %dx%d\n", emptyMs,
        changed.width(), changed.height());

    const QImage labyrinth = maze();
    const double mazeMs = fillMilliseconds(labyrinth, QPoint(1, 1), &changed);
    std::printf("flood fill 4096x4096 maze: %.1f ms (median of 5), changed %dx%d\n", mazeMs,
        changed.width(), changed.height());
    return 0;
}
