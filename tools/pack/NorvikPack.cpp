#include "NorvikPack.h"

#include "CheckSetup.h"
#include "CommandLine.h"
#include "Console.h"
#include "PackPackage.h"
#include "PackSetup.h"
#include "PasswordCodePage.h"
#include "ToolError.h"

#include <optional>

namespace {
const char* const HelpText = R"(NorvikPack: makes and checks what the Norvik installer installs from.

Usage:
  NorvikPack pack-setup DESCRIPTION.xml SETUP.dat
      Stores the XML description, byte for byte, as the entry "setup.dat" of a
      new ZIP archive SETUP.dat, encrypted with AES-256 under the container
      password of this build (BuildSettings::ContainerPassword). A description
      that the installer's own reader cannot read is refused.

  NorvikPack pack-package FOLDER PACKAGE.zip --password-from SETUP.dat
                          [--code-page 1250]
      Packs every file below FOLDER, sub-folders included, into a new ZIP
      archive PACKAGE.zip. Entry names are the paths relative to FOLDER with
      forward slashes, in UTF-8; sub-folders are entries too. Files are
      deflated and encrypted with AES-256 under the package password of the
      description in SETUP.dat (its Password element, unshifted as the
      installer does). The password's bytes are those of the code page, as
      the installer hands it over in the ANSI code page of the Windows it runs
      on: the package opens only where that is the same code page. 1250, the
      default, is the only one known. A password with a character that the
      code page has no byte for is refused.

  NorvikPack check SETUP.dat [--source FOLDER_OR_URL] [--code-page 1250]
      Reads SETUP.dat with the installer's code and prints the description's
      values and its packages. Then fetches every package (its FileName, with
      ".zip" added when the name has no extension) and reads every entry of it
      whole with the package password in the code page, as pack-package
      makes it. Without --source the packages are looked up as an install run
      started beside SETUP.dat does: in LocalPath, or the folder of SETUP.dat
      when LocalPath is empty, then at InstallServer (a folder, or a web
      address that is downloaded from). With --source, only there. One line
      on standard error for each problem: a missing package, a failed
      download, a wrong password, a damaged archive, an unreadable
      description.

  NorvikPack --help
      This text.

Exit codes: 0 done and all is well, 1 a failure or problems found, 2 wrong usage.
No command prints a password, neither the container's nor the packages'.
Output is UTF-8.
)";

std::optional<std::wstring> OptionValue(const TCommandArguments& arguments, const wchar_t* name)
{
    const auto given = arguments.Options.find(name);
    if (given == arguments.Options.end()) return std::nullopt;
    return given->second;
}

void ExpectPlain(const TCommandArguments& arguments, std::size_t count, const char* command)
{
    if (arguments.Plain.size() != count)
        throw TUsageError(std::string(command) + " takes " + (count == 1 ? "one file argument" : "two file arguments") +
                          ", not " + std::to_string(arguments.Plain.size()));
}

int RunCommand(const std::wstring& command, const std::vector<std::wstring>& rest)
{
    if (command == L"pack-setup") {
        const TCommandArguments arguments = SplitArguments(rest, {});
        ExpectPlain(arguments, 2, "pack-setup");
        return PackSetup(arguments.Plain[0], arguments.Plain[1]);
    }
    if (command == L"pack-package") {
        const TCommandArguments arguments = SplitArguments(rest, {L"--password-from", L"--code-page"});
        ExpectPlain(arguments, 2, "pack-package");
        const std::optional<std::wstring> setupDat = OptionValue(arguments, L"--password-from");
        if (!setupDat) throw TUsageError("pack-package needs --password-from SETUP.dat");
        const TPasswordCodePage codePage = PasswordCodePage(OptionValue(arguments, L"--code-page"));
        return PackPackage(arguments.Plain[0], arguments.Plain[1], *setupDat, codePage);
    }
    if (command == L"check") {
        const TCommandArguments arguments = SplitArguments(rest, {L"--source", L"--code-page"});
        ExpectPlain(arguments, 1, "check");
        const TPasswordCodePage codePage = PasswordCodePage(OptionValue(arguments, L"--code-page"));
        return CheckSetup(arguments.Plain[0], OptionValue(arguments, L"--source"), codePage);
    }
    throw TUsageError("unknown command " + Printable(command));
}
}

int RunNorvikPack(const std::vector<std::wstring>& arguments)
{
    if (arguments.empty()) {
        PrintProblem("no command; NorvikPack --help lists them");
        return 2;
    }
    if (arguments[0] == L"--help" || arguments[0] == L"-h" || arguments[0] == L"help") {
        PrintLine(HelpText);
        return 0;
    }
    try {
        return RunCommand(arguments[0], {arguments.begin() + 1, arguments.end()});
    } catch (const TUsageError& error) {
        PrintProblem(std::string(error.what()) + "; NorvikPack --help tells how to use it");
        return 2;
    } catch (const std::exception& error) {
        PrintProblem(error.what());
        return 1;
    }
}
