#pragma once

#include "platform/base.h"

// Zeroes memory in a way that the optimiser may not drop.
void Wipe(MutableBytes bytes);

// Zeroes all that the container has room for, and empties it.
void Wipe(String& text);
void Wipe(std::string& text);
void Wipe(ByteVector& bytes);

// Text that leaves no copy behind in memory: a password.
class SecretText {
 public:
  SecretText() = default;
  explicit SecretText(StringView text) { Assign(text); }
  SecretText(const SecretText& other) { Assign(other.View()); }
  SecretText& operator=(const SecretText& other);
  ~SecretText() { Clear(); }

  void Assign(StringView text);
  void PushBack(char16_t character);
  void PopBack();
  void Clear() { Wipe(text_); }

  StringView View() const { return text_; }
  const char16_t* c_str() const { return text_.c_str(); }
  std::span<char16_t> Characters() { return text_; }
  size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }

  bool operator==(const SecretText&) const = default;

 private:
  String text_;
};
