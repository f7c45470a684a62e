// The one place that compiles stb_image_write's functions.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
