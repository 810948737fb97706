#include "app/TApplication.h"

char* settings = nullptr;
const BRect _window_size(0, 0, 400, 225);
