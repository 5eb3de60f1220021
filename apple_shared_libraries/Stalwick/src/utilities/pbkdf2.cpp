#include "utilities/pbkdf2.h"

#include "security/Crypto.h"

std::expected<base::Data, base::Error> pkcs5_pbkdf2(std::string_view password, const base::Data& salt,
                                                    std::uint32_t rounds, std::size_t keyLength) {
    return security::Crypto::pbkdf2SHA1(password, salt, rounds, keyLength);
}
