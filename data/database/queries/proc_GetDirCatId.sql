select intId from tDirCategory where intDirId = ? and strCatName = ? order by intId
