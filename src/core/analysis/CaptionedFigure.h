#pragma once
// A figure of a page and the caption the page shows beside it: the rows of a page's figures, in
// the page's order, for the page's labels, the copy of the figures as text and the help.

#include <cstddef>
#include <string>
#include <string_view>

namespace ruvenka {

template <class Figures>
struct CaptionedFigure {
    std::string_view caption;
    std::string Figures::*figure;
};

// The caption of `figure` in `table`; empty when the table has no row for it.
template <class Figures, std::size_t rowCount>
constexpr std::string_view captionOf(const CaptionedFigure<Figures> (&table)[rowCount],
                                     std::string Figures::*figure) {
    for (const CaptionedFigure<Figures>& row : table) {
        if (row.figure == figure) {
            return row.caption;
        }
    }
    return {};
}

}  // namespace ruvenka
