// No include guard: closes the region ForeignCodeBegin.h opened.
#pragma GCC diagnostic pop
