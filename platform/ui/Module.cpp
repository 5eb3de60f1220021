// Placeholder until the first class of this library lands.
namespace ui {
int moduleAnchor = 0;
}
