#include "catalogue/LoadedFile.h"

namespace catalogue {

LoadedFile loaded_file;

}  // namespace catalogue
