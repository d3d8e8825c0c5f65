select intId, strCatName from tDirCategory where intDirId = ? order by strCatName, intId
