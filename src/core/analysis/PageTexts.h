#pragma once
// The texts of the 詳細分析 window's pages that belong to no one subject: what stands in place of
// the figures while no run's results do (on every page), while they are being computed, and when
// memory for them ran out, and the captions over a run's figures and their theory.

#include <string_view>

namespace ruvenka {

inline constexpr std::string_view noResultsText = "結果がありません";
inline constexpr std::string_view computingText = "計算中…";
inline constexpr std::string_view droughtOutOfMemoryText =
    "メモリが不足したため、ハマリ分析を計算できませんでした";
inline constexpr std::string_view runColumnCaption = "今回の結果";
inline constexpr std::string_view theoryColumnCaption = "理論値";

}  // namespace ruvenka
