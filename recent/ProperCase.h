#pragma once
// Letter case of item texts. Texts are UTF-8; bytes that are no UTF-8 stay as they are.
#include <string>
#include <string_view>

// Capitalises the first character and every character that directly follows one of the 22
// separators _ - blank / { ( [ + : & § = ; < > | ~ # \ " CR LF, after lower-casing the whole
// text when lowerFirst is true. A text that begins with "{" and ends with "}" is returned as it is.
std::string ProperCase(std::string_view text, bool lowerFirst);
