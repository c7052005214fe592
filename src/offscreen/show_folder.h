#pragma once

#include <filesystem>
#include <optional>

// The folder whose filez/ the capture tool renders from: the working directory when it holds filez/, as the
// show itself reads it; otherwise the installed show's folder beside the program, so that an installed
// <prefix>/bin/ignite-capture renders <prefix>/share/ignite/filez/ from anywhere. Nothing when neither has one.
std::optional<std::filesystem::path> find_show_folder(const std::filesystem::path& working_dir,
                                                      const std::filesystem::path& program);

// The running program's own path.
std::filesystem::path this_program();
