// The packaged TrueType face the title lettering is cut from, opened through FreeType and
// closed again when it goes out of scope.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

struct TrueType {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  TrueType() = default;
  TrueType(const TrueType&) = delete;
  TrueType& operator=(const TrueType&) = delete;
  ~TrueType() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

// Opens the face at PATH; false with the reason in *error.
bool truetype_open(TrueType& font, const std::string& path, std::string* error);
