#include "app/RegisterLoader.h"

void RegisterLoader()
{
    // The game keeps the template's own screens and loaders for now.
}
