// Placeholder until the first class of this library lands.
namespace security {
int moduleAnchor = 0;
}
