// The cheapest honest way to show a changing 288 x 256 picture at a whole
// scale, 20 times a second, through SDL's window surface: the floor the
// game's own presentation is measured against (tools/measure_present.sh).
//   tavrona-present-floor SCALE SECONDS
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    const int scale = argc > 1 ? std::atoi(argv[1]) : 1;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (scale < 1 || SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          288 * scale, 256 * scale, 0);
    if (window == nullptr) return 1;
    std::vector<uint32_t> picture(288 * 256);
    const Uint32 start = SDL_GetTicks();
    Uint32 next = start;
    for (int frame = 0; SDL_GetTicks() - start < static_cast<Uint32>(seconds) * 1000; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) return 0;
        // A picture that changes every frame, as the game's does.
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 288; ++x)
                picture[y * 288 + x] =
                    0x5080FF ^ static_cast<uint32_t>(((x + frame) >> 4 & 1) * 0x303030);
        SDL_Surface* dst = SDL_GetWindowSurface(window);
        if (dst == nullptr || dst->format->BytesPerPixel != 4) return 1;
        SDL_LockSurface(dst);
        for (int y = 0; y < 256; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) +
                                                    y * scale * dst->pitch);
            for (int x = 0; x < 288; ++x)
                for (int s = 0; s < scale; ++s)
                    row[x * scale + s] = picture[y * 288 + x];
            for (int s = 1; s < scale; ++s)
                SDL_memcpy(static_cast<uint8_t*>(dst->pixels) + (y * scale + s) * dst->pitch, row,
                           288 * scale * 4);
        }
        SDL_UnlockSurface(dst);
        SDL_UpdateWindowSurface(window);
        next += 50;
        const Uint32 now = SDL_GetTicks();
        if (next > now) SDL_Delay(next - now);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
