#include <windows.h>

#include "messages/messages.h"

Language SystemLanguage() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_FRENCH ? Language::kFrench : Language::kEnglish;
}
