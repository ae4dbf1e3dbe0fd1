// How a style is written. A screen's style table is a namespace of named styles, each the sum of
// its pieces; where two pieces set the same attribute, the later one wins:
//
//   inline constexpr auto kTitle = Box(225, 239, 600, 28) + kHeading + Centered();
//
// Lengths are those of a 1024 x 768 screen. They are scaled when a style is applied.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "toolkit/controls/attributes.h"
#include "toolkit/core/view/view.h"

namespace frontend::style {

using toolkit::Alignment;
using toolkit::Attr;
using toolkit::Attribute;

template <size_t kRows>
struct Style {
  std::array<Attribute, kRows> rows;
};

template <size_t kFirst, size_t kSecond>
constexpr Style<kFirst + kSecond> operator+(const Style<kFirst>& first,
                                            const Style<kSecond>& second) {
  const auto row = [&](size_t i) { return i < kFirst ? first.rows[i] : second.rows[i - kFirst]; };
  return [&]<size_t... kIndices>(std::index_sequence<kIndices...>) {
    return Style<kFirst + kSecond>{{row(kIndices)...}};
  }(std::make_index_sequence<kFirst + kSecond>{});
}

// Any attributes: With({{Attr::NoWrap, true}, {Attr::ListSpacing, 4}}).
template <size_t kRows>
constexpr Style<kRows> With(const Attribute (&rows)[kRows]) {
  return {std::to_array(rows)};
}

constexpr Style<1> With(Attr id, auto value) { return {{Attribute{id, value}}}; }

constexpr auto At(int x, int y) { return With({{Attr::X, x}, {Attr::Y, y}}); }
constexpr auto Size(int width, int height) {
  return With({{Attr::Width, width}, {Attr::Height, height}});
}
constexpr auto Box(int x, int y, int width, int height) { return At(x, y) + Size(width, height); }

// A label of this width that grows downwards with its text.
constexpr auto Wrapped(int width) { return With({{Attr::Width, width}, {Attr::FitHeight, true}}); }
constexpr auto Centered() { return With(Attr::HAlign, Alignment::Center); }
constexpr auto Ink(uint32_t color) { return With(Attr::TextColor, color); }
constexpr auto Fill(uint32_t color) { return With(Attr::Background, color); }
constexpr auto Picture(auto image) { return With(Attr::Image, image); }
constexpr auto Navigation(toolkit::PageNavigation mode) { return With(Attr::Navigation, mode); }

}  // namespace frontend::style

namespace frontend {

// Refers to a named style. Two keys are equal when they name the same constant, so a style that
// only one element uses also serves to find that element.
class StyleKey {
 public:
  constexpr StyleKey() = default;
  template <size_t kRows>
  constexpr StyleKey(const style::Style<kRows>& style) : rows_(style.rows) {}
  template <size_t kRows>
  StyleKey(const style::Style<kRows>&&) = delete;

  constexpr toolkit::AttributeList rows() const { return rows_; }
  constexpr bool operator==(const StyleKey& other) const {
    return rows_.data() == other.rows_.data();
  }

 private:
  toolkit::AttributeList rows_;
};

}  // namespace frontend
