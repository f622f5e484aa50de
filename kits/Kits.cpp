namespace furrow::kits {
void registerKits() {}
}
