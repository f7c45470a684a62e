# Cross build for the browser: Debian's clang 14 for wasm32-wasi over
# wasi-libc and libc++ (packages wasi-libc, libc++-14-dev-wasm32,
# libc++abi-14-dev-wasm32, libclang-rt-14-dev-wasm32, lld-14). The module is a
# reactor: no main, the page calls its exports.
# CMake 3.25 has no WASI platform module; Generic with our own suffix does.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(TAVRONA_WEB ON)

set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_AR llvm-ar-14 CACHE FILEPATH "")
set(CMAKE_RANLIB llvm-ranlib-14 CACHE FILEPATH "")
# Debian installs the wasi headers and libraries under /usr/{include,lib}/wasm32-wasi,
# where clang looks for them with /usr as the sysroot.
set(CMAKE_SYSROOT /usr)


# The game uses no exceptions; libc++'s streams work without them. Every
# browser that runs the page has 128-bit SIMD, which the pixel loops use.
set(CMAKE_C_FLAGS_INIT "-msimd128")
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -msimd128")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-mexec-model=reactor")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
