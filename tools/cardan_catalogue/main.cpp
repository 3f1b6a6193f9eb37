// cardan-catalogue: the installation's tool for the catalogue. Creates an empty catalogue
// with the eight tables for a new installation (a file, or on the server the settings name),
// sets or changes the file's password, which it reads from standard input or a prompt
// without echo, never from the command line, and records in Data/database.ini with
// owner-only permissions, and copies a whole catalogue between a file and a server.
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_copy.h"
#include "catalogue/paths.h"
#include "catalogue/settings.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <termios.h>
#include <unistd.h>
#include <vector>

using namespace cardan::catalogue;

namespace {

// The tool's exit codes: 0 when done, 1 when the operation failed, 2 for bad input, refused
// requests and password prompts that fail.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadInput = 2;

// The usage text goes to standard output for --help, and to standard error through badInput on
// every input error.
constexpr std::string_view kUsage =
    "Использование:\n"
    "  cardan-catalogue create   [--program-dir ПАПКА]   создать пустую базу\n"
    "  cardan-catalogue password [--program-dir ПАПКА]   задать или сменить пароль базы\n"
    "  cardan-catalogue copy ИСТОЧНИК ЦЕЛЬ [--no-encryption]\n"
    "                                                   скопировать каталог целиком\n"
    "Папка программы по умолчанию — текущая. Пароль команды password читается со\n"
    "стандартного ввода (одна строка) или запрашивается без отображения; пустой пароль —\n"
    "база без шифрования.\n"
    "ИСТОЧНИК и ЦЕЛЬ — файл базы (пароль из database.ini рядом с ним) или адрес сервера\n"
    "postgresql://пользователь@сервер:порт/база. Цель — новый файл, пустая база на сервере\n"
    "или каталог без записей; после копирования каждая таблица сверяется с источником.\n"
    "Файл-цель всегда зашифрован: паролем из database.ini рядом с ним, а если его там нет,\n"
    "новым паролем, который запрашивается (дважды без отображения или одной строкой со\n"
    "стандартного ввода) и записывается туда. Копия без шифрования — только с ключом\n"
    "--no-encryption.\n";

// badInput returns kBadInput so that callers can end with `return badInput(...)`.
int badInput(std::string_view message) {
    std::cerr << message << '\n';
    return kBadInput;
}

// The terminal's mode before the echo was switched off, for the interrupt handler.
termios terminalBeforePrompt{};

// Ctrl+C at the prompt: give the terminal its echo back, then end as Ctrl+C ends a program.
extern "C" void restoreEchoAndStop(int signal) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &terminalBeforePrompt);
    (void)::write(STDERR_FILENO, "\n", 1);
    // The default action is put back and the signal raised again, so the process ends as killed by
    // that signal rather than exiting normally.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    ::sigaction(signal, &standard, nullptr);
    ::raise(signal);
}

// The terminal without echo while a password is typed; the echo comes back when the
// prompt ends in any way, Ctrl+C included.
class HiddenTyping {
  public:
    // The terminal mode is saved before the handlers are installed, and echo is switched off last.
    // A signal at any point after echo goes off therefore finds the mode it must restore.
    HiddenTyping() {
        ::tcgetattr(STDIN_FILENO, &terminalBeforePrompt);
        struct sigaction restore {};
        restore.sa_handler = restoreEchoAndStop;
        // No other signals are blocked while the handler runs.
        sigemptyset(&restore.sa_mask);
        ::sigaction(SIGINT, &restore, &previousInterrupt_);
        ::sigaction(SIGTERM, &restore, &previousTermination_);
        termios silent = terminalBeforePrompt;
        // Only ECHO is cleared. Line mode stays on, so getline still gets the whole line when
        // Enter is pressed.
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    // Undoes the constructor: the terminal mode first, then the handlers that were there before.
    // The newline stands in for the unechoed Enter, so the next output starts on a fresh line.
    ~HiddenTyping() {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &terminalBeforePrompt);
        ::sigaction(SIGINT, &previousInterrupt_, nullptr);
        ::sigaction(SIGTERM, &previousTermination_, nullptr);
        std::cerr << '\n';
    }
    // Copying is deleted, because a copy's destructor would restore the terminal and the handlers
    // a second time.
    HiddenTyping(const HiddenTyping&) = delete;
    HiddenTyping& operator=(const HiddenTyping&) = delete;

  private:
    struct sigaction previousInterrupt_ {};
    struct sigaction previousTermination_ {};
};

// Reads one line; at a terminal the typed text is not echoed.
bool readSecretLine(const char* prompt, std::string& line) {
    // Echo is hidden and a prompt shown only when standard input is a terminal. Piped input is
    // read with no prompt and no change to the terminal.
    std::optional<HiddenTyping> hidden;
    if (::isatty(STDIN_FILENO) != 0) {
        // The prompt goes to standard error, which keeps standard output for results.
        std::cerr << prompt << std::flush;
        hidden.emplace();
    }
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    // The echo comes back as soon as the line is read, whether or not the read succeeded.
    hidden.reset();
    // A trailing CR is dropped: "secret\r\n" from a file with CRLF line ends becomes "secret".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // Returns false only when no line could be read. An empty line is a successful read.
    return read;
}

int create(const std::filesystem::path& programDir) {
    InstallationSettings settings;
    // The server branch is taken only when the settings read and name the server. Unreadable
    // settings fall through to the file case.
    if (readSettings(programDir, settings).ok() && settings.engine == Engine::Server) {
        const Status status = createCatalogue(programDir);
        if (!status.ok()) {
            std::cerr << status.message() << '\n';
            return kFailed;
        }
        std::cout << "Созданы пустые таблицы каталога на сервере " << settings.server.shownName()
                  << '\n';
        return kDone;
    }
    const std::filesystem::path file = databasePath(programDir);
    std::error_code error;
    // Refuses to touch a file that is already there. This form of exists returns false, without
    // throwing, when the check itself fails.
    if (std::filesystem::exists(file, error))
        return badInput("База уже есть: " + file.generic_string() +
                        ". Существующую базу не перезаписываю.");
    const Status status = createCatalogue(programDir);
    if (!status.ok()) {
        std::cerr << status.message() << '\n';
        return kFailed;
    }
    std::cout << "Создана пустая база: " << file.generic_string() << '\n';
    return kDone;
}

int password(const std::filesystem::path& programDir) {
    InstallationSettings settings;
    if (readSettings(programDir, settings).ok() && settings.engine == Engine::Server)
        return badInput("Каталог на сервере " + settings.server.shownName() +
                        ": шифрование файла к нему не относится. Пароль пользователя меняют на "
                        "сервере, новый пароль записывают в " +
                        settingsPath(programDir).generic_string() + " или в файл паролей.");
    // A change cut off before its end is settled first. One that is finished ends the run:
    // the engineer sees which password the catalogue opens with before choosing another.
    PasswordChangeEnd end = PasswordChangeEnd::NothingLeft;
    std::string notice;
    // A password change cut off earlier is settled first. Its notice is printed, and a finished
    // change ends the run.
    Status status = settleInterruptedPasswordChange(programDir, end, notice);
    if (!status.ok()) {
        std::cerr << status.message() << '\n';
        return kFailed;
    }
    if (!notice.empty())
        std::cout << notice << '\n';
    if (end == PasswordChangeEnd::Finished) {
        std::cout << "Чтобы сменить пароль ещё раз, повторите команду.\n";
        return kDone;
    }
    const std::filesystem::path file = databasePath(programDir);
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return badInput("Базы нет: " + file.generic_string() + ". Сначала создайте её.");
    std::string first;
    // End of input is bad input. An empty line is accepted and removes the encryption, as the
    // message below says.
    if (!readSecretLine("Новый пароль: ", first))
        return badInput("Пароль не введён.");
    // The password is asked twice only at a terminal; piped input supplies a single line.
    if (::isatty(STDIN_FILENO) != 0) {
        std::string again;
        if (!readSecretLine("Повторите пароль: ", again) || again != first)
            return badInput("Пароли не совпадают; пароль не изменён.");
    }
    status = changePassword(programDir, first);
    if (!status.ok()) {
        std::cerr << status.message() << '\n';
        return kFailed;
    }
    std::cout << (first.empty() ? "Шифрование базы снято." : "Пароль базы изменён.") << '\n';
    return kDone;
}

int copy(const std::string& sourceText, const std::string& targetText, bool unencrypted) {
    const CatalogueLocation source = parseLocation(sourceText);
    const CatalogueLocation target = parseLocation(targetText);
    std::vector<CopiedTable> copied;
    CopyOptions options;
    options.allowUnencrypted = unencrypted;
    // A new file whose installation has no password: a new one, asked as `password` asks.
    bool badPassword = false;
    bool recorded = false;
    // copyCatalogue calls this for a new file target without a password. Unlike the password
    // command, an empty password is refused here.
    options.newPassword = [&](std::string& typed) {
        badPassword = true;
        if (!readSecretLine("Новый пароль копии: ", typed))
            return Status::failed("Пароль не введён; ничего не записано.");
        if (typed.empty())
            return Status::failed("Пустой пароль: копия была бы без шифрования. Чтобы записать "
                                  "её без шифрования, укажите ключ --no-encryption.");
        if (::isatty(STDIN_FILENO) != 0) {
            std::string again;
            if (!readSecretLine("Повторите пароль: ", again) || again != typed)
                return Status::failed("Пароли не совпадают; ничего не записано.");
        }
        badPassword = false;
        recorded = true;
        return Status::done();
    };
    const Status status = copyCatalogue(source, target, copied, options);
    if (!status.ok()) {
        std::cerr << status.message() << '\n';
        return badPassword ? kBadInput : kFailed;
    }
    for (const CopiedTable& table : copied)
        std::cout << table.table << ": записей " << table.rows << ", контрольная сумма "
                  << table.checksum.substr(0, 16) << " — совпадает\n";
    std::cout << "Каталог скопирован и проверен.\nИсточник: " << source.shownName()
              << ".\nЦель: " << target.shownName() << ".\n";
    if (recorded)
        std::cout << "Пароль копии записан в "
                  << (target.file.parent_path() / "database.ini").generic_string() << ".\n";
    // The flag only allows a copy without encryption. The warning is printed only when the
    // database.ini beside the target really has an empty password.
    if (unencrypted && target.engine == Engine::File) {
        InstallationSettings beside;
        if (readSettingsFile(target.file.parent_path() / "database.ini", beside).ok() &&
            beside.databasePassword.empty())
            std::cerr << "Внимание: копия записана без шифрования; её прочтёт без пароля любой, "
                         "кому доступен файл.\n";
    }
    return kDone;
}

} // namespace

int main(int argc, char** argv) {
    // With no command, the usage text is printed as bad input.
    if (argc < 2)
        return badInput(kUsage);
    const std::string_view command = argv[1];
    // copy accepts --no-encryption anywhere in its arguments and needs exactly two others, in the
    // order source, target.
    if (command == "copy") {
        std::vector<std::string> places;
        bool unencrypted = false;
        for (int i = 2; i < argc; ++i) {
            if (std::string_view(argv[i]) == "--no-encryption")
                unencrypted = true;
            else
                places.emplace_back(argv[i]);
        }
        if (places.size() != 2)
            return badInput("Команде copy нужны два параметра: ИСТОЧНИК и ЦЕЛЬ.\n" +
                            std::string(kUsage));
        return copy(places[0], places[1], unencrypted);
    }
    std::filesystem::path programDir = std::filesystem::current_path();
    // Only --program-dir followed by a value is accepted; if repeated, the last one wins. A
    // trailing flag with no value is reported as not understood.
    for (int i = 2; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--program-dir" && i + 1 < argc)
            programDir = argv[++i];
        else
            return badInput("Непонятный параметр: " + std::string(option) + "\n" +
                            std::string(kUsage));
    }
    if (command == "create")
        return create(programDir);
    if (command == "password")
        return password(programDir);
    // Help is checked only after the option loop, so any stray argument after it is reported as an
    // error instead.
    if (command == "--help" || command == "-h") {
        std::cout << kUsage;
        return kDone;
    }
    return badInput("Непонятная команда: " + std::string(command) + "\n" + std::string(kUsage));
}
