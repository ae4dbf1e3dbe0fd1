// The component through which every control shows its text.
#pragma once

#include <optional>

#include "platform/base.h"
#include "toolkit/core/text/text_block.h"
#include "toolkit/core/view/view_delegate.h"

namespace toolkit {

struct TextStyle {
  int size = 18;  // 0 or less stands for 12.
  // The file of a GUI font; without one, or with one that is not loaded, the first font.
  std::optional<Guid> font_key{};

  // Center puts the lines at the bottom of the text area, as End does.
  Alignment vertical_alignment = Alignment::Center;
  // Center and End place the text by its width as one line, and ignore the margins.
  Alignment horizontal_alignment = Alignment::Start;
  int horizontal_margin = 0;
  int vertical_margin = 0;
  int left_offset = 0;
  int right_inset = 0;

  // Above 0, a one-line text that is wider than its view is drawn smaller, down to this size.
  int smallest_size = 0;

  bool multi_line = true;
  // Each line of a wrapped text in the middle of the view.
  bool center_lines = false;
  bool word_wrap = true;
  float spacing_multiplier = 1;
  float spacing_extra = 4;

  // Blurs the text itself, in the view's GlowStyle.
  int blur_radius = 0;
  // For the shadow that is drawn while the view has Glow.
  int glow_margin = 4;
  gfx::Color glow_color = gfx::kBlack;

  bool caret_shown = false;
  size_t caret_index = 0;
};

// Marks where the end of a text starts that matters more than its start, such as a path after its
// prompt. A text that holds the mark and is wider than its view keeps what stands before the mark,
// and then as much of its end as fits after an ellipsis. The mark is not part of the text.
inline constexpr char16_t kKeepEndMark = u'\x1F';

// The text has the view's foreground colour, until a colour sequence in it names another.
class CTextView final : public CViewDelegate {
 public:
  static constexpr ClassId kClassId{"CTextView"};

  explicit CTextView(CView& parent);

  // A change shows after the next SetText, or MarkDirty of the view.
  TextStyle& style() { return style_; }
  const TextStyle& style() const { return style_; }

  const String& text() const { return text_; }
  // Copies the text and sizes the view to it, as far as the view's fit flags ask.
  void SetText(StringView text);

  // The text laid out as the view would draw it now.
  const TextBlock& LayOut();

  void Draw(gfx::Canvas& canvas) override;

 private:
  gfx::Paint MakePaint() const;
  void ShrinkToWidth(gfx::Paint& paint) const;
  WrapMode GetWrapMode() const;
  gfx::Rect TextArea(int width, int height) const;
  void FillBlock(const gfx::Paint& paint, const gfx::Rect& area, WrapMode mode);
  void ShortenAtMark(float room);
  void FitAtMark(float room);
  void PlaceBlock(const gfx::Paint& paint, WrapMode mode, int shift);
  void AlignVertically();
  void AlignHorizontally();
  void FitViewToText();
  int FittedWidth() const;
  int WrappedWidth();
  int FittedHeight() const;
  int GlowRoom() const;
  void DrawLoneCaret(gfx::Canvas& canvas) const;
  void DrawGlow(gfx::Canvas& canvas);

  // What a text was fitted to: the room in its view and the font. A fit holds for its text, until
  // SetText, and for this.
  struct FitKey {
    float room = 0;
    gfx::Typeface* typeface = nullptr;
    int size = 0;
    int smallest_size = 0;

    bool operator==(const FitKey&) const = default;
  };
  struct ShrunkSize {
    FitKey key;
    int size = 0;
  };
  struct ShortenedText {
    FitKey key;
    String text;
  };

  TextStyle style_;
  String text_;
  // Where kKeepEndMark stood.
  size_t mark_ = StringView::npos;
  TextBlock block_;
  // Each text is measured to fit once for each room and font, not at every draw.
  mutable std::optional<ShrunkSize> shrunk_;
  std::optional<ShortenedText> shortened_;
};

}  // namespace toolkit
