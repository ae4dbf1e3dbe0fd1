#include "platform/secret.h"

namespace {

template <class Container>
void WipeContainer(Container& container) {
  container.resize(container.capacity());
  Wipe({reinterpret_cast<uint8_t*>(container.data()), ElementBytes(container).size()});
  container.clear();
}

}  // namespace

void Wipe(MutableBytes bytes) {
  for (volatile uint8_t& byte : bytes) byte = 0;
}

void Wipe(String& text) { WipeContainer(text); }
void Wipe(std::string& text) { WipeContainer(text); }
void Wipe(ByteVector& bytes) { WipeContainer(bytes); }

SecretText& SecretText::operator=(const SecretText& other) {
  if (this != &other) Assign(other.View());
  return *this;
}

void SecretText::Assign(StringView text) {
  String copy{text};  // `text` may be a part of this one.
  Clear();
  text_.assign(copy);
  Wipe(copy);
}

void SecretText::PushBack(char16_t character) {
  // Growing by itself, the string would free its old buffer as it is.
  if (text_.size() == text_.capacity()) {
    const SecretText kept{*this};
    Clear();
    text_.reserve(2 * text_.capacity());
    text_.assign(kept.View());
  }
  text_.push_back(character);
}

void SecretText::PopBack() {
  if (!text_.empty()) text_.pop_back();  // The terminator takes the character's place.
}
