#pragma once
// The protected credential store: secrets by name in "<private directory>credentials.xml", a file
// only its owner can read (0600) in a directory made 0700, kept apart from the settings. Every
// change is written at once, atomically. Secrets are never logged. Main thread only.
#include <string>

#include "engine/KeyValueFile.h"

namespace engine {

class CredentialStore {
public:
    static CredentialStore* getInstance();
    // Forgets what was read; the next getInstance reads the file again.
    static void destroyInstance();

    bool set(const std::string& name, const std::string& secret);  // false when it could not be stored
    std::string get(const std::string& name) const;                  // "" if absent
    bool remove(const std::string& name);

    static std::string filePath();

private:
    CredentialStore() = default;
    bool init();
    bool write();

    KeyValues m_secrets;
};

}  // namespace engine
