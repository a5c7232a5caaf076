#pragma once
// Grids of references indexed [x][y] (columns of cells), and the same with a
// fixed-depth stack per cell ([x][y][k]). Empty cells hold nullptr.
#include <algorithm>
#include <vector>

#include "engine/math/vec.h"

namespace qv {

template <typename T>
using Grid = std::vector<std::vector<T*>>;
template <typename T>
using StackGrid = std::vector<std::vector<std::vector<T*>>>;

struct ArrayExtensions {
    // A new grid of size.x columns of size.y cells. Every cell of `src` that
    // also exists in the new size moves into it (and is cleared in `src`);
    // cells outside the new size stay in `src`.
    template <typename T>
    static Grid<T> Resize(Grid<T>* src, Vec2i size) {
        const auto w = static_cast<size_t>(std::max(size.x, 0));
        const auto h = static_cast<size_t>(std::max(size.y, 0));
        Grid<T> out(w, std::vector<T*>(h, nullptr));
        if (src == nullptr) return out;
        for (size_t x = 0; x < std::min(w, src->size()); ++x) {
            auto& column = (*src)[x];
            for (size_t y = 0; y < std::min(h, column.size()); ++y) {
                out[x][y] = column[y];
                column[y] = nullptr;
            }
        }
        return out;
    }

    template <typename T>
    static StackGrid<T> Resize(StackGrid<T>* src, Vec2i size, int depth) {
        const auto w = static_cast<size_t>(std::max(size.x, 0));
        const auto h = static_cast<size_t>(std::max(size.y, 0));
        const auto d = static_cast<size_t>(std::max(depth, 0));
        StackGrid<T> out(w, std::vector<std::vector<T*>>(h, std::vector<T*>(d, nullptr)));
        if (src == nullptr) return out;
        for (size_t x = 0; x < std::min(w, src->size()); ++x) {
            auto& column = (*src)[x];
            for (size_t y = 0; y < std::min(h, column.size()); ++y) {
                auto& cell = column[y];
                for (size_t k = 0; k < std::min(d, cell.size()); ++k) {
                    out[x][y][k] = cell[k];
                    cell[k] = nullptr;
                }
            }
        }
        return out;
    }

    template <typename T>
    static void Clear(Grid<T>* src) {
        if (src == nullptr) return;
        for (auto& column : *src) std::fill(column.begin(), column.end(), nullptr);
    }

    template <typename T>
    static void Clear(StackGrid<T>* src) {
        if (src == nullptr) return;
        for (auto& column : *src)
            for (auto& cell : column) std::fill(cell.begin(), cell.end(), nullptr);
    }

    static constexpr bool IsWithinRange(Vec2i index, Vec2i size) {
        return index.x >= 0 && index.x < size.x && index.y >= 0 && index.y < size.y;
    }
};

}  // namespace qv
