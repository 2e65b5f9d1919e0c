# The browser build's compiler and linker options, for every module: given
# before cmake/modules.cmake (by web/CMakeLists.txt on its own, or by the top
# project with -DANALEMMA_PLATFORM=web).

# Debian's emscripten runs its JavaScript optimizer at link time with Node,
# which finds the acorn module only in /usr/share/nodejs.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The program raises FloatError and FileError: exceptions must be caught.
# Link-time optimisation lets the kernel's calls into the platform be inlined
# (a time step a fifth faster).
add_compile_options(-Wall -Wextra -fexceptions -flto)
add_link_options(-fexceptions -flto)
