/*
 * Starts FreeType and opens a font file into a TrueType, whose destructor releases whatever was
 * created, even after a failure.
 */
#include "truetype.h"

bool truetype_open(TrueType& font, const std::string& path, std::string* error) {
  if (FT_Init_FreeType(&font.library) != 0) {
    *error = "FreeType cannot start";
    return false;
  }
  if (FT_New_Face(font.library, path.c_str(), 0, &font.face) != 0) {
    *error = path + ": not a font FreeType can read";
    return false;
  }
  return true;
}
