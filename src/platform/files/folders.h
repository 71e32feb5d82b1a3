// Making a folder with the parents it lacks, as mkdir -p does.
#pragma once
#include <string>

// Makes FOLDER and each missing parent with MODE (the umask still applies); folders that
// exist are left as they are. False with errno set when one cannot be made or a part of the
// path is not a folder.
bool make_folders(const std::string& folder, unsigned mode);
